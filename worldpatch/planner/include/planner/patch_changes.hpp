// The change lines of a patch (planner/change_line.hpp), made when they are
// printed rather than held: each changed record, in the order of the
// records' keys, read as it was from the world's original bytes and as it
// is from the patched bytes. So a patch that changes every record of a
// world holds no text for them; the lines are made again for each print.
//
// Valid while the patched bytes live and stay as patched.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "planner/original_bytes.hpp"
#include "planner/record_mark.hpp"
#include "planner/record_store.hpp"
#include "print/output.hpp"

namespace worldpatch {

class PatchChanges {
public:
    PatchChanges() = default;
    // The records read back as planned (their marks say so).
    PatchChanges(std::unique_ptr<RecordStore> store, std::vector<RecordMark> marks,
                 std::unique_ptr<OriginalBytes> original, std::size_t records);

    bool empty() const { return records_ == 0; }
    std::size_t records() const { return records_; }
    std::size_t size() const;  // lines
    void print(print::Output& out) const;

private:
    struct Source;
    template <class Each>
    void each_line(Each&& each) const;

    std::shared_ptr<Source> source_;
    std::size_t records_ = 0;
};

}  // namespace worldpatch
