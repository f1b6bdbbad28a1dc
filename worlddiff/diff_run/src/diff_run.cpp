#include "diff_run/diff_run.hpp"

#include <cerrno>
#include <cstring>

#include "diff_page/diff_page.hpp"
#include "pairing/pairing.hpp"
#include "diff_report/diff_values.hpp"
#include "diff_report/edits_report.hpp"
#include "diff_report/text_report.hpp"
#include "sides/world_side.hpp"
#include "walk/record_walk.hpp"
#include "world/world_file.hpp"
#include "world/world_header.hpp"

namespace worlddiff {

namespace {

enum class ReadOutcome {
    whole,
    troubled,  // damage or a read error: the records before it were read
    unusable,  // not opened, or not a world: nothing is compared
};

// Opens a file; false, told on err, when it cannot be opened or is no
// world (none of the sections its header names starts inside it).
bool open_world(world::WorldFile& file, const std::string& path, std::FILE* err) {
    errno = 0;
    if (!walk::OpenPath{}(file, path)) {
        const int error = errno;
        std::fprintf(err, "worlddiff: %s: cannot open: %s\n", path.c_str(),
                     error != 0 ? std::strerror(error) : "not a readable file");
        return false;
    }
    return !walk::told_not_a_world(file, err, "worlddiff");
}

ReadOutcome read_side(WorldSide& side, print::Output& out, std::FILE* err) {
    world::WorldFile file;
    if (!open_world(file, side.path(), err)) return ReadOutcome::unusable;
    auto emit = [&side](const records::ExportRecord& r) { side.record(r); };
    const walk::FileOutcome outcome = walk::walk_file(file, out, emit, err, "worlddiff");
    return outcome == walk::FileOutcome::whole ? ReadOutcome::whole : ReadOutcome::troubled;
}

// Hands every record to the report: OLD's in file order (changed, removed,
// unchanged), then NEW's additions in theirs.
template <class Report>
DiffCounts compare(const WorldSide& old_side, const WorldSide& new_side, const Pairing& pairing, Report& report) {
    DiffCounts counts;
    for (std::size_t i = 0; i < old_side.size(); ++i) {
        const std::uint32_t partner = pairing.new_of_old[i];
        const records::ExportRecord old_record = old_side.at(i);
        if (partner == Pairing::kUnpaired) {
            ++counts.removed;
            report.removed(old_record);
            continue;
        }
        const records::ExportRecord new_record = new_side.at(partner);
        if (same_values(old_record, new_record)) {
            ++counts.unchanged;
            report.unchanged(old_record, new_record);
        } else {
            ++counts.changed;
            report.changed(old_record, new_record);
        }
    }
    for (std::size_t i = 0; i < new_side.size(); ++i) {
        if (pairing.old_of_new[i] != Pairing::kUnpaired) continue;
        ++counts.added;
        report.added(new_side.at(i));
    }
    report.finish(counts);
    return counts;
}

}  // namespace

int run_diff(const DiffOptions& options, print::Output& out, std::FILE* err) {
    const std::string_view standard_input = walk::kStandardInput;
    if (options.old_path == standard_input && options.new_path == standard_input) {
        std::fprintf(err, "worlddiff: standard input ('-') may be named only once\n");
        return 2;
    }
    // A file is what it is: nothing to compare, once it is known to open.
    if (options.old_path == options.new_path) {
        world::WorldFile file;
        return open_world(file, options.old_path, err) ? 0 : 2;
    }
    WorldSide old_side(options.old_path);
    WorldSide new_side(options.new_path);
    const ReadOutcome old_read = read_side(old_side, out, err);
    const ReadOutcome new_read = read_side(new_side, out, err);
    if (old_read == ReadOutcome::unusable || new_read == ReadOutcome::unusable) return 2;
    const bool troubled = old_read != ReadOutcome::whole || new_read != ReadOutcome::whole;

    const Pairing pairing = pair_worlds(old_side, new_side);
    DiffCounts counts;
    if (options.format == DiffFormat::text) {
        TextReport report(out);
        counts = compare(old_side, new_side, pairing, report);
    } else if (options.format == DiffFormat::html) {
        DiffPage page(out, {options.old_path, options.new_path});
        counts = compare(old_side, new_side, pairing, page);
    } else {
        EditsReport report(out, err, options.format == DiffFormat::csv ? EditsForm::csv : EditsForm::jsonl);
        counts = compare(old_side, new_side, pairing, report);
    }
    if (!out.flush()) {
        std::fprintf(err, "worlddiff: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 2;
    }
    if (troubled) return 2;
    return counts.any() ? 1 : 0;
}

}  // namespace worlddiff
