// What a finding says: its message, one line of UTF-8 with the record's
// texts decoded from code page 437 and every control byte, backslash and
// quote written as an escape (\x01, \\, \"), so that a hostile text cannot
// break a line or a field; and its id, which stays the same from run to
// run for the same finding, whatever else the files hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks/findings.hpp"

namespace worldcheck {

// A record's text for a message, escaped as above, appended to out.
void append_display_text(std::string& out, std::string_view cp437);

// "VOR VAA ALDERMOOR 112.30 MHz", "NDB NAB BRENTWICK 344.5 kHz".
void append_station_label(std::string& out, const StationStore& store, const Station& s);

// The message, appended to out (a buffer that a writer reuses); paths are
// the files in the order given (a pair names the other's file).
void append_finding_message(std::string& out, const FindingRun& run, const std::vector<std::string>& paths,
                            const Finding& f);
std::string finding_message(const FindingRun& run, const std::vector<std::string>& paths, const Finding& f);

// 16 hexadecimal digits: a 64-bit FNV-1a hash of the check's name and, for
// each record in the pair's order (one for a finding of a record alone),
// its kind, ident, frequency and position rounded to 1e-4 degree, and for
// a text record its text. No offset and no path: a record moved by others
// inserted before it, or a file renamed, keeps its findings' ids.
std::string finding_id(const StationStore& store, const Finding& f);

}  // namespace worldcheck
