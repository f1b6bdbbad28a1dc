/*
 * Runs one patch from start to finish and turns its result into an exit status. The options are
 * checked before any file is read; then the world and the edits are loaded whole, patch_world is
 * given the world's buffer, and that same buffer is what replace_file writes out. Refused edits
 * stop the run ahead of the write, and change lines are printed only after it. Status 2 means bad
 * options, 1 a failed read or write, 4 refused edits, 3 a damaged world, 0 none of these.
 */
#include "patching/patch_run.hpp"

#include <cstring>
#include <string>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "atomic/atomic_replace.hpp"
#include "edits/read_edits.hpp"
#include "patching/whole_file.hpp"
#include "planner/patch_world.hpp"
#include "port/utf8_path.hpp"

namespace worldpatch {

namespace {

// A refusal for each line would bury the first under a hostile file's
// millions; the rest are counted.
constexpr std::size_t kRefusalsTold = 100;

// Asks the file system instead of comparing spellings, so "w.dat" and "./w.dat" match, as do two
// links to one file. An OUT that does not exist yet gives false, which lets a new file through.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(port::path_from_utf8(a), port::path_from_utf8(b), ec) && !ec;
}

}  // namespace

int run_patch(const PatchOptions& options, print::Output& out, std::FILE* err, std::FILE* in, FileOps& ops) {
    if (options.output && options.in_place) {
        std::fprintf(err, "worldpatch: -o and --in-place exclude each other\n");
        return 2;
    }
    // A dry run needs no destination, as it writes no world.
    if (!options.output && !options.in_place && !options.dry_run) {
        std::fprintf(err, "worldpatch: say where the patched world goes: -o OUT or --in-place\n");
        return 2;
    }
    if (options.output && same_file(*options.output, options.world)) {
        std::fprintf(err, "worldpatch: %s is the world file itself; use --in-place to replace it\n",
                     options.output->c_str());
        return 2;
    }

    std::vector<std::uint8_t> world;
    int error = 0;
    if (!read_whole_file(options.world.c_str(), world, error)) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", options.world.c_str(), std::strerror(error));
        return 1;
    }
    // Only the exact text "-" selects the input stream; a file of that name can still be given as
    // "./-".
    const bool from_input = options.edits == "-";
    const std::string edits_name = from_input ? "standard input" : options.edits;
    std::vector<std::uint8_t> edit_bytes;
    const bool edits_read = from_input ? read_whole_stream(in, edit_bytes, error)
                                       : read_whole_file(options.edits.c_str(), edit_bytes, error);
    if (!edits_read) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", edits_name.c_str(), std::strerror(error));
        return 1;
    }

    EditsFile edits = read_edits(std::string_view(reinterpret_cast<const char*>(edit_bytes.data()), edit_bytes.size()));
    edit_bytes = {};  // the rows hold all they need
    const PatchResult patch = patch_world(world, options.world.c_str(), std::move(edits), out, err);

    if (!patch.refusals.empty()) {
        for (std::size_t i = 0; i < patch.refusals.size() && i < kRefusalsTold; ++i) {
            std::fprintf(err, "worldpatch: %s:%s: %s\n", edits_name.c_str(),
                         std::to_string(patch.refusals[i].line).c_str(), patch.refusals[i].reason.c_str());
        }
        // With 250 refusals, 100 are printed and this line reports 150 more; with exactly 100 it
        // stays silent.
        if (patch.refusals.size() > kRefusalsTold) {
            std::fprintf(err, "worldpatch: %s: %s more refusals\n", edits_name.c_str(),
                         std::to_string(patch.refusals.size() - kRefusalsTold).c_str());
        }
        std::fprintf(err, "worldpatch: edits refused; nothing written\n");
        return 4;
    }

    // A world replaced in place only when something changed, so that an
    // unchanged file keeps its time stamps; -o always makes OUT.
    const bool write = !options.dry_run && (options.output || !patch.changes.empty());
    // A dry run skips the write but still prints its change lines and can still return 3.
    if (write) {
        const std::string& target = options.output ? *options.output : options.world;
        const ReplaceFailure failure = replace_file(ops, target, world);
        if (failure) {
            std::fprintf(err, "worldpatch: %s: not written (%s %s failed: %s); the file is as it was\n",
                         target.c_str(), failure.step, failure.path.c_str(), std::strerror(failure.error));
            return 1;
        }
    }
    for (const ChangeLine& line : patch.changes) print_change_line(out, line);
    // The world may already have been replaced here, so status 1 does not prove that nothing was
    // written.
    if (!out.flush()) {
        std::fprintf(err, "worldpatch: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 1;
    }
    return patch.outcome == worldexport::FileOutcome::damaged ? 3 : 0;
}

}  // namespace worldpatch
