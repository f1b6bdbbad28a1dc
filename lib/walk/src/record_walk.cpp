/*
 * Opens each path and turns what the walk finds into single lines on err. walk_files opens a file,
 * skips it if told_not_a_world returns true, and otherwise runs walk_file, which calls is_damage
 * and then report_damage as a section ends. Nothing here keeps state between calls; the callers
 * work out the exit status from the returned values.
 */
#include "walk/record_walk.hpp"

#include <charconv>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace walk {

namespace {

const char* section_name(Section section) {
    switch (section) {
        case Section::vor: return "VOR";
        case Section::ndb: return "NDB";
        case Section::placement: return "placement";
        case Section::atis: return "ATIS";
    }
    return "";
}

// Positions are 64-bit; printed here rather than through a printf length
// modifier that not every C library reads the same way.
struct Decimal {
    // to_chars writes no terminator, so the 0 goes where it stopped: 1234 fills four characters
    // and digits[4] becomes 0. The largest 64-bit value has 20 digits, so the 23 characters
    // offered are enough.
    explicit Decimal(std::uint64_t value) { *std::to_chars(digits, digits + sizeof digits - 1, value).ptr = 0; }
    char digits[24]{};
};

}  // namespace

bool is_damage(const world::SectionEnd& end) {
    return end.kind == world::SectionEndKind::unexpected_code || end.kind == world::SectionEndKind::cut_short;
}

void report_damage(std::FILE* err, const world::WorldFile& file, Section section, const world::SectionEnd& end,
                   const char* program) {
    // Where the record that was cut short starts, or the code that ended
    // the walk stands: the walk tells.
    const std::uint64_t offset = end.kind == world::SectionEndKind::cut_short ? end.position : end.code_offset;
    char what[64];
    if (end.kind == world::SectionEndKind::cut_short) {
        const bool table = end.cut == world::CutPart::channel_table;
        std::snprintf(what, sizeof what, "%s cut short by the end of the file",
                      table ? "channel table" : "record");
    } else if (end.code == world::kEndOfFile) {
        // The end of the file can arrive as a code, as when no two fillers close the ATIS section,
        // so it is told apart before a code is printed as hex.
        std::snprintf(what, sizeof what, "end of the file where a record code was due");
    } else {
        std::snprintf(what, sizeof what, "unknown record code 0x%02x", world::code_as_hex16(end.code));
    }
    std::fprintf(err, "%s: %s: %s section, offset %s: %s\n", program, file.path(), section_name(section),
                 Decimal(offset).digits, what);
}

bool OpenPath::operator()(world::WorldFile& file, const std::string& path) const {
    if (path != kStandardInput) return file.open(path.c_str());
#ifdef _WIN32
    const int fd = _dup(_fileno(stdin));
    if (fd < 0) return false;
    // World files are binary; a text-mode stream would drop CR bytes.
    _setmode(fd, _O_BINARY);
    std::FILE* stream = _fdopen(fd, "rb");
    if (stream == nullptr) _close(fd);
#else
    // The duplicate shares its file position with standard input but not stdin's buffer, so bytes
    // already buffered there would be missed.
    const int fd = dup(fileno(stdin));
    if (fd < 0) return false;
    std::FILE* stream = fdopen(fd, "rb");
    // A failed fdopen leaves the descriptor open, so it is closed here; on success the stream owns
    // it.
    if (stream == nullptr) close(fd);
#endif
    return stream != nullptr && file.open(stream, path.c_str());
}

void report_unopenable(std::FILE* err, const std::string& path, int error_number) {
    // walk_files clears errno before opening, so 0 here means the open failed without a system
    // error to name.
    std::fprintf(err, "worldexport: %s: cannot open: %s\n", path.c_str(),
                 error_number != 0 ? std::strerror(error_number) : "not a readable file");
}

void report_not_a_world(std::FILE* err, const world::WorldFile& file, std::uint64_t size, const char* program) {
    std::fprintf(err, "%s: %s: not a world file (no section starts within its %s bytes)\n", program, file.path(),
                 Decimal(size).digits);
}

bool told_not_a_world(world::WorldFile& file, std::FILE* err, const char* program) {
    const auto size = world::size_when_no_section_within(file);
    // Tests whether a size was returned, not its value, so a size of 0 would still be reported.
    if (!size) return false;
    report_not_a_world(err, file, *size, program);
    return true;
}

void report_read_error(std::FILE* err, const world::WorldFile& file, const char* program) {
    std::fprintf(err, "%s: %s: read error: %s\n", program, file.path(),
                 std::strerror(file.stream().error_number()));
}

void report_output_failure(std::FILE* err, const print::Output& out) {
    std::fprintf(err, "worldexport: error writing standard output: %s\n", std::strerror(out.error_number()));
}

}  // namespace walk
