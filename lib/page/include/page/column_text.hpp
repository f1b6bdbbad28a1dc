// The JSON text of one column of the page, kept in blocks: the page holds
// every record's values until its end, and one string grown by doubling
// would copy them at each step and touch about twice their memory. It is a
// sink (write, and room and commit for the number writer), and its blocks
// are handed out in order.
//
// A large world's page holds tens of megabytes of columns, all of it fresh
// memory that the system hands out a page at a time. A column's first block
// is 1 MiB of ordinary pages, so that a small world's page costs no more
// than it fills; each block after it is 2 MiB, laid on a 2 MiB boundary
// and, on Linux, marked for the system's huge pages, which take those bytes
// in one fault where small ones take 512. Where that is not offered the
// block works the same with small pages.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "port/huge_pages.hpp"

namespace page {

class ColumnText {
public:
    static constexpr std::size_t kFirstBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kBlockSize = port::kHugePage;

    bool empty() const { return blocks_.empty(); }

    void write(const char* bytes, std::size_t n) {
        if (n <= size_ - used_ && n > 0) {
            std::memcpy(blocks_.back().get() + used_, bytes, n);
            used_ += n;
            return;
        }
        write_across(bytes, n);
    }
    // Room for up to n bytes in one piece, n far below the first block's
    // size.
    char* room(std::size_t n) {
        if (n > size_ - used_) add_block();
        return blocks_.back().get() + used_;
    }
    void commit(std::size_t n) { used_ += n; }

    std::vector<std::string_view> blocks() const {
        std::vector<std::string_view> views;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            views.emplace_back(blocks_[i].get(), i + 1 == blocks_.size() ? used_ : filled_[i]);
        }
        return views;
    }

private:
    // Every block on the large blocks' boundary, so that one deleter frees
    // them all.
    static constexpr std::align_val_t kAlignment{kBlockSize};
    struct FreeBlock {
        void operator()(char* block) const { ::operator delete[](block, kAlignment); }
    };

    void write_across(const char* bytes, std::size_t n) {
        while (n > 0) {
            if (used_ == size_) add_block();
            const std::size_t part = n < size_ - used_ ? n : size_ - used_;
            std::memcpy(blocks_.back().get() + used_, bytes, part);
            used_ += part;
            bytes += part;
            n -= part;
        }
    }

    void add_block() {
        const bool first = blocks_.empty();
        if (!first) filled_.push_back(used_);
        size_ = first ? kFirstBlockSize : kBlockSize;
        blocks_.emplace_back(static_cast<char*>(::operator new[](size_, kAlignment)));
        if (!first) port::ask_for_huge_pages(blocks_.back().get(), size_);
        used_ = 0;
    }

    std::vector<std::unique_ptr<char[], FreeBlock>> blocks_;
    std::vector<std::size_t> filled_;  // the bytes of each block but the last
    std::size_t size_ = 0;  // of the last block, 0 when there is none
    std::size_t used_ = 0;  // of the last block
};

}  // namespace page
