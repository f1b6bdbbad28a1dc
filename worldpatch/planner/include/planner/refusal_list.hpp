// The refusals of a patch in the order of their lines, those of one line in
// the order they were found: the first ones kept whole, the rest only
// counted, since a hostile edits file can give a refusal on each of its
// millions of lines and nobody reads past the first screenful.
#pragma once

#include <cstddef>
#include <vector>

#include "edits/edit_row.hpp"

namespace worldpatch {

class RefusalList {
public:
    explicit RefusalList(std::size_t kept) : kept_(kept) {}

    // In any order of lines: those kept are always the first by line.
    void add(EditsRefusal refusal);

    bool empty() const { return count_ == 0; }
    std::size_t count() const { return count_; }
    const std::vector<EditsRefusal>& kept() const { return refusals_; }
    std::vector<EditsRefusal> take() { return std::move(refusals_); }

private:
    std::size_t kept_;
    std::size_t count_ = 0;
    std::vector<EditsRefusal> refusals_;
};

}  // namespace worldpatch
