// The change lines of a patch (planner/change_line.hpp), never held in
// memory: copied from the text the plan wrote them into
// (planner/change_text.hpp), or else made when they are printed, each
// changed record, in the order of the records' keys, read as it was from
// the world's original bytes and as it is from the patched bytes.
//
// Valid while the patched bytes live and stay as patched.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "planner/change_text.hpp"
#include "planner/original_bytes.hpp"
#include "planner/record_mark.hpp"
#include "planner/record_store.hpp"
#include "print/output.hpp"

namespace worldpatch {

class PatchChanges {
public:
    PatchChanges() = default;
    // The records read back as planned (their marks say so).
    // text: the lines the plan wrote, or null.
    PatchChanges(std::unique_ptr<RecordStore> store, std::vector<RecordMark> marks,
                 std::unique_ptr<OriginalBytes> original, std::size_t records, std::unique_ptr<ChangeText> text);

    bool empty() const { return records_ == 0; }
    std::size_t records() const { return records_; }
    std::size_t size() const;  // lines
    void print(print::Output& out) const;

private:
    struct Source;
    // Past the first `skipped` lines.
    template <class Each>
    void each_line(Each&& each, std::size_t skipped = 0) const;

    std::shared_ptr<Source> source_;
    std::size_t records_ = 0;
};

}  // namespace worldpatch
