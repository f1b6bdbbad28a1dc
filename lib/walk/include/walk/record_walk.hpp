// The run of worldexport over its files: each file opened in turn, its
// sections walked in the order VOR, NDB, placement, ATIS, every record
// handed to the format's writer, and the exit status worked out. Every file
// is read once, from its start to its last section, so that a pipe, a FIFO
// and standard input (the path "-") give what the file itself gives.
//
// Each format's writer is an ExportWriter: begin() before the first
// record of the run, record() for each, end() after the last, also after
// damage or errors, so that the output stays well-formed in its format. A
// writer that must see every record before it writes (a map needs its
// bounds) keeps what it needs of them and writes at end().
//
// Damage (an unknown code, the end of the file where a code was due, a
// record or the channel table cut short) ends its section only; the other
// sections and files are still exported. A file that is no world (none of
// the sections its header names starts inside it, world/sections_within.hpp)
// is told in one line and nothing more; the other files are still exported.
// The status is 0 when every file was exported whole, 3 after damage or a
// file that is no world, and 1 when a file could not be opened or read or
// the output could not be written; 1 wins over 3. A read error
// is told as what it is, never as damage. A failed write ends the run at
// once: nothing more can reach the output.
#pragma once

#include <cerrno>
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print/output.hpp"
#include "records/export_record.hpp"
#include "records/record_exporter.hpp"
#include "world/atis_section_walker.hpp"
#include "world/ndb_section_walker.hpp"
#include "world/placement_section_walker.hpp"
#include "world/section_end.hpp"
#include "world/sections_within.hpp"
#include "world/vor_section_walker.hpp"
#include "world/world_file.hpp"

namespace walk {

enum class Section { vor, ndb, placement, atis };

// What became of one file.
enum class FileOutcome { whole, damaged, unreadable, output_failed };

// A section ended by damage rather than by its own end (or, for VOR, the
// end of the file between records).
bool is_damage(const world::SectionEnd& end);
// One line on err: the program, the path, the section, the offset and what
// was found. worldpatch reads the files through the same walk and reports
// their damage in the same words, under its own name.
void report_damage(std::FILE* err, const world::WorldFile& file, Section section, const world::SectionEnd& end,
                   const char* program = "worldexport");
void report_unopenable(std::FILE* err, const std::string& path, int error_number);
// "PROGRAM: PATH: not a world file (no section starts within its N bytes)".
void report_not_a_world(std::FILE* err, const world::WorldFile& file, std::uint64_t size,
                        const char* program = "worldexport");
// Tells a file just opened that is no world, and says whether it was one.
bool told_not_a_world(world::WorldFile& file, std::FILE* err, const char* program = "worldexport");
void report_read_error(std::FILE* err, const world::WorldFile& file, const char* program = "worldexport");
void report_output_failure(std::FILE* err, const print::Output& out);

// Walks the sections of an open file, handing every whole record to emit.
// Damage and read errors are reported on err, or not at all when err is
// null (a walk made again to check a result); program names the program
// in those reports.
template <std::invocable<const records::ExportRecord&> Emit>
FileOutcome walk_file(world::WorldFile& file, const print::Output& out, Emit& emit, std::FILE* err,
                        const char* program = "worldexport") {
    const world::WorldHeader& header = file.header();
    world::WorldStream& stream = file.stream();
    records::RecordExporter<Emit> exporter(file.path(), out, emit);
    bool damaged = false;

    // Returns false when the walk of the file must end.
    auto section_ended = [&](Section section, const world::SectionEnd& end) {
        if (end.kind == world::SectionEndKind::stopped) return false;
        // A read error cuts a section short like the end of the file; it is
        // reported as what it is, not as damage.
        if (stream.error()) return false;
        if (is_damage(end)) {
            damaged = true;
            if (err != nullptr) report_damage(err, file, section, end, program);
        }
        return true;
    };

    bool going = true;
    if (going && world::section_present(header.vor_section_offset)) {
        going = section_ended(Section::vor, world::walk_vor_section(stream, header, exporter));
    }
    if (going && world::section_present(header.ndb_section_offset)) {
        going = section_ended(Section::ndb, world::walk_ndb_section(stream, header, exporter));
    }
    if (going && world::section_present(header.placement_section_offset)) {
        going = section_ended(Section::placement, world::walk_placement_section(stream, header, exporter));
    }
    if (going && world::section_present(header.atis_section_offset)) {
        going = section_ended(Section::atis, world::walk_atis_section(stream, header, exporter));
    }
    if (out.failed()) return FileOutcome::output_failed;
    if (stream.error()) {
        if (err != nullptr) report_read_error(err, file, program);
        return FileOutcome::unreadable;
    }
    return damaged ? FileOutcome::damaged : FileOutcome::whole;
}

// The path that names standard input.
inline constexpr std::string_view kStandardInput = "-";

// Opens a world file by its path; "-" is standard input, read through a
// stream of its own on the same descriptor, so that closing the world file
// leaves standard input itself open.
struct OpenPath {
    bool operator()(world::WorldFile& file, const std::string& path) const;
};

template <class Writer>
concept ExportWriter = requires(Writer& writer, const records::ExportRecord& record) {
    writer.begin();
    writer.record(record);
    writer.end();
};

// Exports the files in order through the writer, reports on err and returns
// the exit status. open(file, path) opens one file; tests and fuzzers give
// one of their own.
template <ExportWriter Writer, class Opener = OpenPath>
int walk_files(const std::vector<std::string>& paths, Writer& writer, print::Output& out, std::FILE* err,
                 Opener open = {}) {
    bool damaged = false;
    bool failed = false;
    auto record = [&writer](const records::ExportRecord& r) { writer.record(r); };
    writer.begin();
    for (const std::string& path : paths) {
        world::WorldFile file;
        errno = 0;
        if (!open(file, path)) {
            report_unopenable(err, path, errno);
            failed = true;
            continue;
        }
        if (told_not_a_world(file, err)) {
            damaged = true;
            continue;
        }
        const FileOutcome outcome = walk_file(file, out, record, err);
        if (outcome == FileOutcome::damaged) damaged = true;
        if (outcome == FileOutcome::unreadable) failed = true;
        if (outcome == FileOutcome::output_failed) break;
    }
    writer.end();
    if (!out.flush()) {
        report_output_failure(err, out);
        failed = true;
    }
    return failed ? 1 : damaged ? 3 : 0;
}

}  // namespace walk
