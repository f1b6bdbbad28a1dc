// Whether a file is a world at all. The header names its sections by their
// offsets, and an offset of 128 or more names a section; a file whose
// header names sections of which none starts inside the file is no world:
// a CSV, a note, an image, whose bytes 18 to 81 read as offsets somewhere
// past their end. Walked as a world, such a file gives damage at made-up
// offsets and, to a comparison, every record of the other file removed.
// A file whose header names no section (an empty file, 18 bytes or fewer,
// or offsets all below 128) is an empty world, as the listers read it.
#pragma once

#include <cstdint>
#include <optional>

#include "world/world_file.hpp"

namespace world {

// The size of a file just opened when every section its header names
// starts at or past its end; nothing when one starts inside it, when it
// names none, or when a read fails (the walk then tells the read error).
// The file is read forward from the end of its header up to its first
// section, which the walk reads to anyway, so that a pipe gives what the
// file gives; the walk seeks to each section as it would have.
std::optional<std::uint64_t> size_when_no_section_within(WorldFile& file);

}  // namespace world
