// Listings are cut into printer pages: a form feed, a title naming the file
// and the page, for the station listings a line of column headings, then the
// record lines. Each listing counts its own lines and numbers its own pages.
#pragma once

#include <cstdint>

#include "print/output.hpp"

namespace listing {

enum class ListingKind { vor, ndb, placement, atis };

class PagedListing {
public:
    PagedListing(ListingKind kind, const char* path, print::Output& out) : kind_(kind), path_(path), out_(out) {}

    // Called once for each listed record, before anything of its line is
    // printed; opens a new page when the current one is full.
    void start_line() {
        // Inline: every line asks, one in 52 opens a page.
        if (line_counter_ <= kPageLimit) {
            ++line_counter_;
            return;
        }
        open_page();
    }

    std::int64_t page_number() const { return page_number_; }

private:
    void open_page();

    // The line counter starts above the page limit so that the first line of
    // every listing opens page 1. A new page sets it to 5, which leaves room
    // for 52 record lines before it passes 55 again.
    static constexpr std::int16_t kFirstCount = 60;
    static constexpr std::int16_t kPageLimit = 55;
    static constexpr std::int16_t kCountAfterFrame = 5;

    ListingKind kind_;
    const char* path_;
    print::Output& out_;
    std::int16_t line_counter_ = kFirstCount;
    // Wider than the old 16 bits: long listings must not print negative
    // page numbers.
    std::int64_t page_number_ = 0;
};

}  // namespace listing
