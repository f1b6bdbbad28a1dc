// The values kept for the records that rows change, one after another as
// the rows give them, in blocks of bytes: a record's edits take the bytes of
// their values and little more (a map of vectors of values took some 160
// bytes for one name), and are found again by the word its mark holds. A
// record named again by a later row has its edits written anew after the
// others; the old bytes stay, unused.
//
// The blocks filled go to a temporary file, when the system gives one (in
// memory they stay otherwise), so
// that edits that change every record of a world take the room of one
// block: they are read again once, in the order they were written, as the
// records are patched (and a record's now and then, when a later row names
// it again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "planner/record_patch.hpp"

namespace worldpatch {

class KeptValues {
public:
    // Where the edits lie, for get(); never 0, which a mark holds for none.
    std::uint64_t put(const RecordEdits& edits);
    RecordEdits get(std::uint64_t where) const;
    // Whether a block could not be read again from the file: every get()
    // since gives no values.
    bool failed() const { return failed_; }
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
    // One value of a fixed size, copied at once where its block holds it
    // whole, as it mostly does.
    template <class Value>
    void read_value(std::uint64_t& at, Value& value) const {
        const std::uint64_t place = at - 1;
        const std::string& held = block(static_cast<std::size_t>(place / kBlock));
        const auto offset = static_cast<std::size_t>(place % kBlock);
        if (offset + sizeof value > held.size()) return read(at, &value, sizeof value);
        std::memcpy(&value, held.data() + offset, sizeof value);
        at += sizeof value;
    }
    const std::string& block(std::size_t b) const;

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> spill_;
    bool spilling_ = true;
    // Each of kBlock bytes but the last; those written to spill_ emptied.
    std::vector<std::string> blocks_;
    std::vector<bool> spilled_;
    mutable std::string read_back_;  // the spilled block read last
    mutable std::size_t read_back_block_ = static_cast<std::size_t>(-1);
    std::string staged_;  // the edits being put
    std::uint64_t size_ = 1;  // bytes put, and one for the word 0
    std::size_t records_ = 0;
    std::size_t values_ = 0;
    mutable bool failed_ = false;
};

}  // namespace worldpatch
