// Replaces a file with new bytes so that at every moment the file is whole,
// either as it was or as it is to be, and no failure leaves it otherwise:
// the bytes go into a new file beside the target (in the same folder, so the
// rename stays on one file system), which is flushed to the device, given
// the target's permissions, closed and renamed over the target, as lockfiles
// do it. A symbolic link is followed: the file it names is replaced and the
// link kept. When a step fails, the new file is removed and the target is as
// it was; the same holds when SIGINT, SIGTERM or SIGHUP arrives while the new
// file exists (it is removed, and the signal then ends the program as it
// would have).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "atomic/file_ops.hpp"

namespace worldpatch {

struct ReplaceFailure {
    const char* step = nullptr;  // null: the file was replaced
    int error = 0;
    std::string path;  // the file the failed step was on
    explicit operator bool() const { return step != nullptr; }
};

// Returns a failure, or one whose step is null.
ReplaceFailure replace_file(FileOps& ops, const std::string& target, std::span<const std::uint8_t> bytes);

// The file a path names, symbolic links followed; a path that does not
// exist names itself.
std::string link_target(const std::string& path, int& error);

}  // namespace worldpatch
