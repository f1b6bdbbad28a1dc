// An open world file: the path as the user gave it (the page titles print
// it), the stream on it and its header.
#pragma once

#include <cstdio>

#include "world/world_header.hpp"
#include "world/world_stream.hpp"

namespace world {

class WorldFile {
public:
    // Opens the path, in UTF-8 on every platform (see port::open_file), for
    // binary reading and reads the header. False when the file cannot be
    // opened, or opens but cannot be read (a directory, say): to the user
    // both are a file that cannot be opened.
    bool open(const char* path);

    // The same on a stream opened by the caller, which the WorldFile then
    // owns; used where the bytes are not in a file of their own.
    bool open(std::FILE* file, const char* path);
    // The same on a source the caller keeps alive (see BlockSource).
    bool open(BlockSource& source, const char* path);

    const char* path() const { return path_; }
    WorldStream& stream() { return stream_; }
    const WorldStream& stream() const { return stream_; }
    const WorldHeader& header() const { return header_; }

private:
    bool read_header();

    const char* path_ = "";
    WorldStream stream_;
    WorldHeader header_;
};

}  // namespace world
