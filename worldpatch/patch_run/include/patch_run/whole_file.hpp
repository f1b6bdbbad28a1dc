// A file read whole into memory: the world to be patched (files of hundreds
// of megabytes are usual). A stream is read to its end, so that pipes work
// as files do.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace worldpatch {

// True with every byte in bytes, or false with an errno value in error
// (ENOMEM when the file does not fit in memory).
bool read_whole_file(const char* path, std::vector<std::uint8_t>& bytes, int& error);
bool read_whole_stream(std::FILE* in, std::vector<std::uint8_t>& bytes, int& error);

}  // namespace worldpatch
