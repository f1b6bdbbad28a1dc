#include "patch_run/patch_run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "atomic/atomic_replace.hpp"
#include "edits/edits_input.hpp"
#include "patch_run/whole_file.hpp"
#include "planner/patch_world.hpp"
#include "planner/station_move.hpp"
#include "port/open_file.hpp"
#include "port/utf8_path.hpp"

namespace worldpatch {

namespace {

// The edits file opened again and read from its start.
int read_edits_again(const std::string& path, const std::function<void(EditsInput&)>& read) {
    errno = 0;
    std::FILE* const file = port::open_file(path.c_str(), "rb");
    if (file == nullptr) return errno != 0 ? errno : ENOENT;
    int error = 0;
    {
        EditsInput input(file);
        read(input);
        error = input.error();
    }
    std::fclose(file);
    return error;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(port::path_from_utf8(a), port::path_from_utf8(b), ec) && !ec;
}

// Where the changed records are read again as they were: the world's file,
// which stays open until the change lines are printed (on POSIX systems
// the file replaced in place stays readable through it). Windows does not
// replace a file that is open, so a world patched in place there, like a
// world that is no file that can be read again, is copied.
std::unique_ptr<OriginalBytes> original_of(const PatchOptions& options, std::size_t size) {
#ifdef _WIN32
    if (options.in_place) return nullptr;
#endif
    return file_of(options.world.c_str(), size);
}

// A usage error told, or 0.
int usage_error(const PatchOptions& options, std::FILE* err) {
    if (options.output && options.in_place) {
        std::fprintf(err, "worldpatch: -o and --in-place exclude each other\n");
        return 2;
    }
    if (!options.output && !options.in_place && !options.dry_run) {
        std::fprintf(err, "worldpatch: say where the patched world goes: -o OUT or --in-place\n");
        return 2;
    }
    if (options.output && same_file(*options.output, options.world)) {
        std::fprintf(err, "worldpatch: %s is the world file itself; use --in-place to replace it\n",
                     options.output->c_str());
        return 2;
    }
    return 0;
}

// The edits file opened (or standard input), closed with this.
struct OpenedEdits {
    OpenedEdits(const std::string& path, std::FILE* in) : from_input(path == "-") {
        errno = 0;
        file = from_input ? in : port::open_file(path.c_str(), "rb");
        error = file == nullptr ? (errno != 0 ? errno : ENOENT) : 0;
        name = from_input ? "standard input" : path;
    }
    OpenedEdits(const OpenedEdits&) = delete;
    OpenedEdits& operator=(const OpenedEdits&) = delete;
    ~OpenedEdits() {
        if (file != nullptr && !from_input) std::fclose(file);
    }

    bool from_input;
    std::FILE* file;
    int error;
    std::string name;  // in messages
};

// How many bytes of edits are held. Edits up to a quarter of the world's
// size are held, and only the records they name; larger ones are read a row
// at a time against every record, which the patch keeps in 16 bytes
// each (a third of the world or less, as a record takes 40 bytes or more).
// Either way the patch takes less than half as much room again as the
// world. A file known to be larger is not read ahead to find that out
// (standard input is). The edits of a small world are held up to 4 MiB all
// the same, so that its joint export with others, piped in, can be read
// twice.
std::size_t edits_held(std::size_t world_size, const PatchOptions& options, bool from_input) {
    constexpr std::size_t kHeldAnyway = std::size_t{1} << 22;
    const std::size_t held = std::max(world_size / 4, kHeldAnyway);
    if (from_input) return held;
    std::error_code ec;
    const auto size = std::filesystem::file_size(port::path_from_utf8(options.edits), ec);
    return !ec && size > held ? 0 : held;
}

void tell_refusals(const PatchResult& patch, const std::string& edits_name, std::FILE* err) {
    for (const EditsRefusal& refusal : patch.refusals) {
        std::fprintf(err, "worldpatch: %s:%s: %s\n", edits_name.c_str(), std::to_string(refusal.line).c_str(),
                     refusal.reason.c_str());
    }
    if (patch.refusal_count > patch.refusals.size()) {
        std::fprintf(err, "worldpatch: %s: %s more refusals\n", edits_name.c_str(),
                     std::to_string(patch.refusal_count - patch.refusals.size()).c_str());
    }
    std::fprintf(err, "worldpatch: edits refused; nothing written\n");
}

// What the rows said of where they came from, and the values that change
// nothing, each told once.
void tell_notes(const PatchResult& patch, const PatchOptions& options, const std::string& edits_name,
                std::FILE* err) {
    if (patch.rows_left_out != 0) {
        std::fprintf(err, "worldpatch: %s left out: %s\n", patch.left_out.c_str(),
                     patch.rows_left_out == 1 ? "it names another world" : "they name another world");
    }
    if (patch.rows_from_other_file != 0) {
        std::fprintf(err, "worldpatch: %s: warning: %s %s from %s, not %s; %s\n", edits_name.c_str(),
                     std::to_string(patch.rows_from_other_file).c_str(),
                     patch.rows_from_other_file == 1 ? "row is" : "rows are", patch.other_file.c_str(),
                     port::utf8_from_path(port::path_from_utf8(options.world).filename()).c_str(),
                     options.any_file ? "taken as --any-file says" : "their digests match its records");
    }
    if (patch.rows_without_digest != 0) {
        std::fprintf(err, "worldpatch: %s: %s %s no digest and %s matched to %s by offset and kind alone\n",
                     edits_name.c_str(), std::to_string(patch.rows_without_digest).c_str(),
                     patch.rows_without_digest == 1 ? "row carries" : "rows carry",
                     patch.rows_without_digest == 1 ? "was" : "were",
                     patch.rows_without_digest == 1 ? "its record" : "their records");
    }
    for (std::size_t field = 0; field < records::kExportFieldCount; ++field) {
        const std::string note = rounded_note(field, patch.rounded.field(field));
        if (!note.empty()) std::fprintf(err, "worldpatch: %s: %s\n", edits_name.c_str(), note.c_str());
    }
}

// After the change lines, where a user who scrolled through them looks.
void tell_far_moves(const PatchResult& patch, std::FILE* err) {
    if (patch.far_moves == 0) return;
    std::fprintf(err, "worldpatch: warning: %s %s farther than %.0f NM: check the signs and digits of %s\n",
                 std::to_string(patch.far_moves).c_str(), patch.far_moves == 1 ? "station moved" : "stations moved",
                 kFarMoveNm, patch.far_moves == 1 ? "its position" : "their positions");
}

}  // namespace

int run_patch(const PatchOptions& options, print::Output& out, std::FILE* err, std::FILE* in, FileOps& ops) {
    if (const int usage = usage_error(options, err)) return usage;
    std::vector<std::uint8_t> world;
    int error = 0;
    if (!read_whole_file(options.world.c_str(), world, error)) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", options.world.c_str(), std::strerror(error));
        return 1;
    }
    // The edits are read as they are checked, a block at a time; the first
    // block is read before the world is walked, so that edits that cannot be
    // read are told before the world's damage.
    const OpenedEdits edits(options.edits, in);
    if (edits.file == nullptr) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", edits.name.c_str(), std::strerror(edits.error));
        return 1;
    }
    EditsInput input(edits.file);
    input.peek();
    // Rows of other worlds are told apart from those of this one by a
    // second reading, from the start of the file; standard input, when it
    // is not held, cannot be read again.
    ReadEditsAgain read_again;
    if (!edits.from_input) {
        read_again = [&](const std::function<void(EditsInput&)>& read) { return read_edits_again(options.edits, read); };
    }
    PatchResult patch;
    if (input.error() == 0) {
        patch = patch_world(world, options.world.c_str(), input, edits_held(world.size(), options, edits.from_input),
                            out, err, options.any_file, read_again, original_of(options, world.size()));
    }
    if (const int edits_error = input.error() != 0 ? input.error() : patch.edits_error) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", edits.name.c_str(), std::strerror(edits_error));
        return 1;
    }
    if (patch.refusal_count != 0) {
        tell_refusals(patch, edits.name, err);
        return 4;
    }
    // A world replaced in place only when something changed, so that an
    // unchanged file keeps its time stamps; -o always makes OUT.
    if (!options.dry_run && (options.output || !patch.changes.empty())) {
        const std::string& target = options.output ? *options.output : options.world;
        const ReplaceFailure failure = replace_file(ops, target, world);
        if (failure) {
            std::fprintf(err, "worldpatch: %s: not written (%s %s failed: %s); the file is as it was\n",
                         target.c_str(), failure.step, failure.path.c_str(), std::strerror(failure.error));
            return 1;
        }
    }
    tell_notes(patch, options, edits.name, err);
    patch.changes.print(out);
    if (!out.flush()) {
        std::fprintf(err, "worldpatch: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 1;
    }
    tell_far_moves(patch, err);
    return patch.outcome == walk::FileOutcome::damaged ? 3 : 0;
}

}  // namespace worldpatch
