// Runs worlddiff in-process on two world files, with its output and its
// standard error captured as bytes; and writes world files for it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "print/output.hpp"
#include "diff_run/diff_run.hpp"
#include "support/temp_files.hpp"

namespace support {

struct DiffResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline DiffResult diff_in_process(const std::string& old_path, const std::string& new_path,
                                  worlddiff::DiffFormat format = worlddiff::DiffFormat::text) {
    const TempFile out_file;
    const TempFile err_file;
    DiffResult r;
    {
        print::Output out(out_file.file());
        r.status = worlddiff::run_diff({old_path, new_path, format}, out, err_file.file());
    }
    r.out = out_file.content();
    r.err = err_file.content();
    return r;
}

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace support
