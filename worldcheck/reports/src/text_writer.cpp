/*
 * Writes each finding as one line of path, offset, severity, check name and message, then a
 * closing line of totals. Paths are escaped once at construction, and finding picks them by the
 * file number of the record.
 */
#include <cstdio>

#include "checks/finding_text.hpp"
#include "numbers/number_text.hpp"
#include "reports/finding_writers.hpp"

namespace worldcheck {

namespace {

// The path as given, but for its control bytes, which would break the line.
std::string shown_path(std::string_view path) {
    std::string shown;
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up are not taken for control bytes and are copied
        // unchanged.
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) {
            // Four characters and the terminator fit: a line feed becomes \x0a.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Only exactly 1 takes the singular, so zero reads "0 errors".
void write_count(print::Output& out, std::uint64_t n, std::string_view one, std::string_view many) {
    worldexport::write_number(out, n);
    out.print<" ">();
    const std::string_view word = n == 1 ? one : many;
    out.write(word.data(), word.size());
}

}  // namespace

TextWriter::TextWriter(const WriterContext& c) : c_(c) {
    // Keeps the order of c_.paths, because file numbers index this list too.
    for (const std::string& path : c_.paths) shown_paths_.push_back(shown_path(path));
}

void TextWriter::finding(const Finding& f) {
    const StationStore& store = c_.run.store();
    const std::uint16_t file = f.text ? store.texts[f.subject].file : store[f.subject].file;
    const std::uint64_t offset = f.text ? store.texts[f.subject].offset : store[f.subject].offset;
    const CheckInfo& info = check_info(f.check);
    const std::string& path = shown_paths_[file];
    c_.out.write(path.data(), path.size());
    c_.out.print<":">();
    worldexport::write_number(c_.out, offset);
    c_.out.print<": %s: %s: ">(severity_name(info.severity), info.name);
    c_.text.write_message(c_.out, f);
    c_.out.print<"\n">();
}

// Two errors, one warning and no info give "2 errors, 1 warning, 0 info".
void TextWriter::end(const FindingCounts& counts) {
    write_count(c_.out, counts.error, "error", "errors");
    c_.out.print<", ">();
    write_count(c_.out, counts.warning, "warning", "warnings");
    c_.out.print<", ">();
    write_count(c_.out, counts.info, "info", "info");
    c_.out.print<"\n">();
}

}  // namespace worldcheck
