// The JSON text of one column of the page, kept in blocks of 2 MiB: the
// page holds every record's values until its end, and one string grown by
// doubling would copy them at each step and touch about twice their memory.
// It is a sink (write, and room and commit for the number writer), and its
// blocks are handed out in order.
//
// A large world's page holds tens of megabytes of columns, all of it fresh
// memory that the system hands out a page at a time: each block is laid on
// a boundary of its size and, on Linux, marked for the system's huge pages,
// which take the same bytes in one fault where small ones take 512. Where
// that is not offered the block works the same with small pages.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace page {

class ColumnText {
public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 21;

    bool empty() const { return blocks_.empty(); }

    void write(const char* bytes, std::size_t n) {
        if (n <= kBlockSize - used_ && n > 0) {
            std::memcpy(blocks_.back().get() + used_, bytes, n);
            used_ += n;
            return;
        }
        write_across(bytes, n);
    }
    // Room for up to n bytes in one piece, n far below the block's size.
    char* room(std::size_t n) {
        if (n > kBlockSize - used_) add_block();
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
    struct FreeBlock {
        void operator()(char* block) const { ::operator delete[](block, std::align_val_t{kBlockSize}); }
    };

    void write_across(const char* bytes, std::size_t n) {
        while (n > 0) {
            if (used_ == kBlockSize) add_block();
            const std::size_t part = n < kBlockSize - used_ ? n : kBlockSize - used_;
            std::memcpy(blocks_.back().get() + used_, bytes, part);
            used_ += part;
            bytes += part;
            n -= part;
        }
    }

    void add_block() {
        if (!blocks_.empty()) filled_.push_back(used_);
        blocks_.emplace_back(static_cast<char*>(::operator new[](kBlockSize, std::align_val_t{kBlockSize})));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Only a hint: a system without huge pages refuses it, and the
        // block is as good.
        (void)madvise(blocks_.back().get(), kBlockSize, MADV_HUGEPAGE);
#endif
        used_ = 0;
    }

    std::vector<std::unique_ptr<char[], FreeBlock>> blocks_;
    std::vector<std::size_t> filled_;  // the bytes of each block but the last
    std::size_t used_ = kBlockSize;   // of the last block; full when there is none
};

}  // namespace page
