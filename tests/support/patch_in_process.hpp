// Runs worldpatch in-process on a world file and an edits text, with its
// standard output and standard error captured, and the file operations of
// the caller's choosing (the system's, or ones that fail on purpose).
#pragma once

#include <cstdio>
#include <string>

#include "atomic/file_ops.hpp"
#include "patch_run/patch_run.hpp"
#include "print/output.hpp"
#include "support/temp_files.hpp"

namespace support {

struct PatchResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The edits are written to edits_path first, unless it is "-": they are
// then the run's standard input.
inline PatchResult patch_in_process(const worldpatch::PatchOptions& options, const std::string& edits_text,
                                    worldpatch::FileOps& ops = worldpatch::system_file_ops()) {
    const TempFile out_file;
    const TempFile err_file;
    const TempFile in_file;
    if (options.edits == "-") {
        std::fwrite(edits_text.data(), 1, edits_text.size(), in_file.file());
        std::fflush(in_file.file());
        std::rewind(in_file.file());
    } else {
        std::FILE* f = std::fopen(options.edits.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(edits_text.data(), 1, edits_text.size(), f);
            std::fclose(f);
        }
    }
    PatchResult r;
    {
        print::Output out(out_file.file());
        r.status = worldpatch::run_patch(options, out, err_file.file(), in_file.file(), ops);
    }
    r.out = out_file.content();
    r.err = err_file.content();
    return r;
}

}  // namespace support
