// The formats of the findings. Each writer has begin(), finding(f) for each
// finding in order, and end(counts); text is for people, one line a finding
// and a summary, and CSV (RFC 4180, CR LF), JSON Lines and GeoJSON (RFC
// 7946, a Point at the station, a null geometry off the globe or for a
// text) are for programs and a GIS, their fields those of FindingRow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks/finding_text.hpp"
#include "checks/findings.hpp"
#include "print/output.hpp"

namespace worldcheck {

struct FindingCounts {
    std::uint64_t error = 0;
    std::uint64_t warning = 0;
    std::uint64_t info = 0;
    // Left out as --known lists them; none without --known.
    std::optional<std::uint64_t> known;
};

// What every writer is given: the run, and the paths as given.
struct WriterContext {
    WriterContext(print::Output& out, const FindingRun& run, const std::vector<std::string>& paths);
    print::Output& out;
    const FindingRun& run;
    const std::vector<std::string>& paths;
    std::vector<std::string> valid_paths;  // made valid UTF-8, for JSON and CSV
    FindingText text;                      // the messages
    // Whether every path is valid UTF-8 already, and so every message.
    bool messages_valid = true;
};

// FILE:OFFSET: SEVERITY: CHECK: MESSAGE, then "N errors, N warnings, N info"
// and, with --known, ", N known".
class TextWriter {
public:
    explicit TextWriter(const WriterContext& c);
    void begin() {}
    void finding(const Finding& f);
    void end(const FindingCounts& counts);

private:
    template <class Sink>
    void write_line(Sink& sink, const Finding& f, std::string_view path, std::uint64_t offset) const;

    const WriterContext& c_;
    std::vector<std::string> shown_paths_;  // the paths as lines show them
};

class CsvFindingWriter {
public:
    explicit CsvFindingWriter(const WriterContext& c) : c_(c) {}
    void begin();
    void finding(const Finding& f);
    void end(const FindingCounts&) {}

private:
    const WriterContext& c_;
    std::string message_;  // reused from finding to finding
};

class JsonlFindingWriter {
public:
    explicit JsonlFindingWriter(const WriterContext& c) : c_(c) {}
    void begin() {}
    void finding(const Finding& f);
    void end(const FindingCounts&) {}

private:
    const WriterContext& c_;
    std::string message_;  // reused from finding to finding
};

class GeojsonFindingWriter {
public:
    explicit GeojsonFindingWriter(const WriterContext& c) : c_(c) {}
    void begin();
    void finding(const Finding& f);
    void end(const FindingCounts&);

private:
    const WriterContext& c_;
    bool first_ = true;
    std::string message_;  // reused from finding to finding
};

}  // namespace worldcheck
