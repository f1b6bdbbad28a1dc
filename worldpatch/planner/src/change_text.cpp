#include "planner/change_text.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace worldpatch {

ChangeText::ChangeText() : file_(std::tmpfile()) {
    whole_ = file_ != nullptr;
    if (whole_) into_ = std::make_unique<print::Output>(file_.get());
}

void ChangeText::add(const std::vector<ChangeLine>& lines) {
    if (!whole_) return;
    for (const ChangeLine& line : lines) print_change_line(*into_, line);
    lines_ += lines.size();
    if (into_->failed()) whole_ = false;
}

std::size_t ChangeText::copy_to(print::Output& out) {
    if (!whole_) return 0;
    if (into_) {
        const bool flushed = into_->flush();
        into_.reset();
        if (!flushed) {
            whole_ = false;
            return 0;
        }
    }
    std::rewind(file_.get());
    // Up to the last whole line of each block; the rest waits for the next.
    std::vector<char> block(std::size_t{1} << 16);
    std::size_t held = 0;
    std::size_t copied = 0;
    for (;;) {
        const std::size_t n = std::fread(block.data() + held, 1, block.size() - held, file_.get());
        held += n;
        std::size_t end = held;
        while (end > 0 && block[end - 1] != '\n') --end;
        copied += static_cast<std::size_t>(std::count(block.data(), block.data() + end, '\n'));
        out.write(block.data(), end);
        std::memmove(block.data(), block.data() + end, held - end);
        held -= end;
        if (n == 0) break;
        // A line longer than the block (a long text, escaped): room for it.
        if (held == block.size()) block.resize(2 * block.size());
    }
    if (copied != lines_) whole_ = false;
    return copied;
}

}  // namespace worldpatch
