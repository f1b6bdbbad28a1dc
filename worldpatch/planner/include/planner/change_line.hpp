// The lines that tell what a patch changes, one for each field whose value
// as the export gives it differs between the record as read and the record
// as the patched bytes read back:
//   353 vor name: "ALDERMOOR" -> "ALDERMORE"
//   3325 ndb frequency_khz: 1367.7 -> 1376.5
// the offset and kind naming the record, texts as JSON strings (decoded
// from code page 437, control characters escaped), numbers as the export
// writes them, null for no value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planner/held_record.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace worldpatch {

struct ChangeLine {
    RecordKey key;
    std::string_view field;  // a name of the export's table
    std::string before;
    std::string after;
};

// Adds a line for each field that differs between the two.
void add_change_lines(const records::ExportRecord& before, const records::ExportRecord& after,
                      std::vector<ChangeLine>& lines);

void print_change_line(print::Output& out, const ChangeLine& line);

// Change lines as they are printed, one after another, for a patch that
// changes millions of records: the text in blocks of a fixed size, so that
// it grows without copying what it holds, and without a line's own
// strings and bookkeeping, which take twice the room of its text.
class ChangeText {
public:
    void add(const ChangeLine& line);
    // The lines between two of end()'s values of another text, as they are.
    void add_from(const ChangeText& other, std::uint64_t begin, std::uint64_t end);

    std::size_t size() const { return lines_; }  // lines
    bool empty() const { return lines_ == 0; }
    std::uint64_t end() const { return bytes_; }  // bytes so far
    void print(print::Output& out) const;
    void clear() { *this = ChangeText(); }

private:
    // Small enough to be made from the room that a patch's given values
    // free as they go into the world's bytes.
    static constexpr std::size_t kBlock = std::size_t{1} << 16;
    void append(const char* bytes, std::size_t n);

    std::vector<std::string> blocks_;  // each of kBlock bytes but the last
    std::uint64_t bytes_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace worldpatch
