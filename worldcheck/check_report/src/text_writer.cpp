/*
 * Writes the findings as lines for people, then a line of counts. The paths are escaped once, when
 * the writer is made, and looked up by file number for each finding. write_line is a template so
 * that the same code can fill memory lent by the output or, for a long line, write to the output
 * itself.
 */
#include <cstdio>
#include <cstring>

#include "checks/finding_text.hpp"
#include "numbers/number_text.hpp"
#include "check_report/finding_writers.hpp"

namespace worldcheck {

namespace {

// The path as given, but for its control bytes, which would break the line.
std::string shown_path(std::string_view path) {
    std::string shown;
    for (const char c : path) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass for a control byte.
        // A tab becomes the four characters \x09.
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", b);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Writes into room the output lends, bounded beforehand.
struct RoomSink {
    // Nothing here checks the end of the room, so the caller's bound must cover the whole line.
    char* at;
    void write(const char* bytes, std::size_t n) {
        std::memcpy(at, bytes, n);
        at += n;
    }
    char* room(std::size_t) { return at; }
    void commit(std::size_t n) { at += n; }
};

void write_count(print::Output& out, std::uint64_t n, std::string_view one, std::string_view many) {
    numbers::write_number(out, n);
    out.print<" ">();
    const std::string_view word = n == 1 ? one : many;
    out.write(word.data(), word.size());
}

}  // namespace

TextWriter::TextWriter(const WriterContext& c) : c_(c) {
    // Kept in the order of c_.paths, since a record's file number indexes both.
    for (const std::string& path : c_.paths) shown_paths_.push_back(shown_path(path));
}

template <class Sink>
void TextWriter::write_line(Sink& sink, const Finding& f, std::string_view path, std::uint64_t offset) const {
    const CheckInfo& info = check_info(f.check);
    sink.write(path.data(), path.size());
    sink.write(":", 1);
    numbers::write_number(sink, offset);
    const std::string_view severity = severity_name(info.severity);
    sink.write(": ", 2);
    sink.write(severity.data(), severity.size());
    sink.write(": ", 2);
    sink.write(info.name.data(), info.name.size());
    sink.write(": ", 2);
    c_.text.write_message(sink, f);
    sink.write("\n", 1);
}

void TextWriter::finding(const Finding& f) {
    const StationStore& store = c_.run.store();
    const std::uint16_t file = f.text ? store.texts[f.subject].file : store[f.subject].file;
    const std::uint64_t offset = f.text ? store.texts[f.subject].offset : store[f.subject].offset;
    const std::string& path = shown_paths_[file];
    // Nearly every line is formatted where the output will send it from;
    // one too long for the room it lends goes piece by piece.
    constexpr std::size_t kRoom = 4096;
    // The 128 covers all but path and message: 8 bytes of separators and newline, up to 20 digits
    // of offset, and 100 left for the severity and check name.
    const std::size_t bound = path.size() + 128 + c_.text.message_bound(f);
    if (bound <= kRoom) {
        RoomSink sink{c_.out.room(bound)};
        char* const start = sink.at;
        write_line(sink, f, path, offset);
        // The bound is only an upper limit; the distance sink.at has moved is the line's real
        // length.
        c_.out.commit(static_cast<std::size_t>(sink.at - start));
    } else {
        write_line(c_.out, f, path, offset);
    }
}

void TextWriter::end(const FindingCounts& counts) {
    write_count(c_.out, counts.error, "error", "errors");
    c_.out.print<", ">();
    write_count(c_.out, counts.warning, "warning", "warnings");
    c_.out.print<", ">();
    write_count(c_.out, counts.info, "info", "info");
    if (counts.known) {
        c_.out.print<", ">();
        write_count(c_.out, *counts.known, "known", "known");
    }
    c_.out.print<"\n">();
}

}  // namespace worldcheck
