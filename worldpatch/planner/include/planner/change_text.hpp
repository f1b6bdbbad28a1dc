// The change lines of a patch (planner/change_line.hpp), written as the
// plan makes them into a temporary file, in place of the values kept for
// the records, which the plan no longer needs: so the lines of a patch
// that changes every record of a world are neither held in memory nor made
// again from the world's file when they are printed, and cost no second
// copy of the edits. The plan goes through the records in the order of the
// walk, so this serves only a store walked in the order of the records'
// keys, in which the lines are printed (the walk reads each section from its
// start, so every store is).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "planner/change_line.hpp"
#include "print/output.hpp"

namespace worldpatch {

class ChangeText {
public:
    // A temporary file, when the system gives one.
    ChangeText();
    ChangeText(const ChangeText&) = delete;
    ChangeText& operator=(const ChangeText&) = delete;

    // Whether the file holds every line added: false when there is no
    // file, or a write to it failed.
    bool whole() const { return whole_; }
    void add(const std::vector<ChangeLine>& lines);
    std::size_t lines() const { return lines_; }
    // Copies the lines to out, whole lines only, and returns how many: all
    // of them unless the file could not be read again.
    std::size_t copy_to(print::Output& out);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    // Formats the lines into the file; gone once they are all written.
    std::unique_ptr<print::Output> into_;
    bool whole_ = false;
    std::size_t lines_ = 0;
};

}  // namespace worldpatch
