// Which world a row of edits came from, by its file and digest cells.
//
// The export writes the path of each world it read in the file column, so
// that one export can hold several worlds (worldexport WORLD3.SCX
// WORLD4.SCX): a row's file, by its last part, is the world patched, another
// world, or none (an empty cell, or "-", the export of standard input).
// Names are compared as the platform compares file names: letters in either
// case alike on Windows, byte for byte elsewhere.
//
// A row's digest, where it carries one, names the record it was exported
// from: it must be the digest of the record at the row's offset, or the row
// came from another version of the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "edits/edit_row.hpp"
#include "planner/held_record.hpp"
#include "planner/refusal_list.hpp"

namespace worldpatch {

// The last part of a path, after its last slash or backslash (an export
// made on Windows names its worlds with either).
std::string_view base_name(std::string_view path);

// Whether two names of files name the same file name, as the platform
// compares them.
bool same_file_name(std::string_view a, std::string_view b);

enum class RowWorld {
    unnamed,  // no file, or "-"
    patched,  // the world patched
    other,    // another world
};

// The file cells of the rows, told apart as they come. Most rows name the
// file the row before named, which is compared once.
class RowWorlds {
public:
    explicit RowWorlds(std::string_view world_path) : world_(base_name(world_path)) {}

    RowWorld of(const EditRow& row);
    // The base name the last row given to of() named.
    std::string_view last_name() const { return last_name_; }
    std::string_view world() const { return world_; }

private:
    std::string world_;
    std::string last_name_;
    RowWorld last_ = RowWorld::unnamed;
};

// Rows counted by the world they name, each name once, in the order they
// first came.
class WorldCounts {
public:
    void add(std::string_view name);
    std::size_t total() const { return total_; }
    // "36 rows of WORLD4.SCX", "1 row of A.SCX and 3 rows of B.SCX"; at most
    // five names, then the count of the others.
    std::string told() const;

private:
    struct Count {
        std::string name;
        std::size_t rows;
    };
    std::vector<Count> counts_;
    std::size_t total_ = 0;
};

// What the file and digest cells of the rows taken said of where they came
// from.
struct RowOrigins {
    std::size_t without_digest = 0;
    // Rows of another world that were taken (their digests match, or
    // --any-file), and the first such name.
    std::size_t from_other_world = 0;
    std::string other_world;
};

// Whether a row was exported from the record it names: its digest, where it
// carries one, must be the record's; a row without one is taken by its
// offset and kind, unless it names another world and not any_file. Refusals
// of a row of another world say which world it names.
bool row_from_record(const EditRow& row, const RecordKey& key, std::uint64_t record_digest, RowWorld world,
                     const RowWorlds& worlds, bool any_file, RowOrigins& origins, RefusalList& refusals);

// Whether a row carries a digest (a cell that is not empty).
bool carries_digest(const EditRow& row);

// What a refusal of a row of another world adds: "the row names WORLD4.SCX,
// not WORLD3.SCX"; empty for a row of the world patched or of none.
std::string other_world_note(RowWorld world, const RowWorlds& worlds);

}  // namespace worldpatch
