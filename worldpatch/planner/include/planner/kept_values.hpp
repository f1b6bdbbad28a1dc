// The values kept for the records that rows change, one after another as
// the rows give them, in blocks of bytes: a record's edits take the bytes of
// their values and little more (a map of vectors of values took some 160
// bytes for one name), and are found again by the word its mark holds. A
// record named again by a later row has its edits written anew after the
// others; the old bytes stay, unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "planner/record_patch.hpp"

namespace worldpatch {

class KeptValues {
public:
    // Where the edits lie, for get(); never 0, which a mark holds for none.
    std::uint64_t put(const RecordEdits& edits);
    RecordEdits get(std::uint64_t where) const;
    // The records' edits put, and their values, less those put anew.
    std::size_t records() const { return records_; }
    std::size_t values() const { return values_; }
    // Edits of that many values that were put anew.
    void forget(std::size_t replaced_values) {
        --records_;
        values_ -= replaced_values;
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;
    void append(const void* bytes, std::size_t n);
    void read(std::uint64_t& at, void* into, std::size_t n) const;

    std::vector<std::string> blocks_;  // each of kBlock bytes but the last
    std::uint64_t size_ = 1;           // bytes put, and one for the word 0
    std::size_t records_ = 0;
    std::size_t values_ = 0;
};

}  // namespace worldpatch
