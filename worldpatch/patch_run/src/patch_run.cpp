#include "patch_run/patch_run.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "atomic/atomic_replace.hpp"
#include "edits/edits_input.hpp"
#include "patch_run/whole_file.hpp"
#include "planner/patch_world.hpp"
#include "port/open_file.hpp"
#include "port/utf8_path.hpp"

namespace worldpatch {

namespace {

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
    // The edits are read as they are checked, a block at a time; the first
    // block is read before the world is walked, so that edits that cannot be
    // read are told before the world's damage.
    const bool from_input = options.edits == "-";
    const std::string edits_name = from_input ? "standard input" : options.edits;
    errno = 0;
    std::FILE* const edits_file = from_input ? in : port::open_file(options.edits.c_str(), "rb");
    if (edits_file == nullptr) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", edits_name.c_str(),
                     std::strerror(errno != 0 ? errno : ENOENT));
        return 1;
    }
    struct Closer {
        std::FILE* file;
        ~Closer() {
            if (file != nullptr) std::fclose(file);
        }
    } const closer{from_input ? nullptr : edits_file};
    EditsInput input(edits_file);
    input.peek();
    // Edits up to a quarter of the world's size are held, and only the
    // records they name; larger ones are read a row at a time against every
    // record, which the patch keeps in some 13 bytes each (a third of the
    // world or less, as a record takes 40 bytes or more). Either way the
    // patch takes less than half as much room again as the world. A file known to be
    // larger is not read ahead to find that out (standard input is).
    std::size_t held = world.size() / 4;
    if (!from_input) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(port::path_from_utf8(options.edits), ec);
        if (!ec && size > held) held = 0;
    }
    PatchResult patch;
    if (input.error() == 0) patch = patch_world(world, options.world.c_str(), input, held, out, err, options.any_file);
    if (input.error() != 0) {
        std::fprintf(err, "worldpatch: %s: cannot read: %s\n", edits_name.c_str(), std::strerror(input.error()));
        return 1;
    }

    if (patch.refusal_count != 0) {
        for (const EditsRefusal& refusal : patch.refusals) {
            std::fprintf(err, "worldpatch: %s:%s: %s\n", edits_name.c_str(), std::to_string(refusal.line).c_str(),
                         refusal.reason.c_str());
        }
        if (patch.refusal_count > patch.refusals.size()) {
            std::fprintf(err, "worldpatch: %s: %s more refusals\n", edits_name.c_str(),
                         std::to_string(patch.refusal_count - patch.refusals.size()).c_str());
        }
        std::fprintf(err, "worldpatch: edits refused; nothing written\n");
        return 4;
    }

    // A world replaced in place only when something changed, so that an
    // unchanged file keeps its time stamps; -o always makes OUT.
    const bool write = !options.dry_run && (options.output || !patch.changes.empty());
    if (write) {
        const std::string& target = options.output ? *options.output : options.world;
        const ReplaceFailure failure = replace_file(ops, target, world);
        if (failure) {
            std::fprintf(err, "worldpatch: %s: not written (%s %s failed: %s); the file is as it was\n",
                         target.c_str(), failure.step, failure.path.c_str(), std::strerror(failure.error));
            return 1;
        }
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
    patch.changes.print(out);
    if (!out.flush()) {
        std::fprintf(err, "worldpatch: error writing standard output: %s\n", std::strerror(out.error_number()));
        return 1;
    }
    return patch.outcome == walk::FileOutcome::damaged ? 3 : 0;
}

}  // namespace worldpatch
