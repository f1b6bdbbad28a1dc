// The page's own HTML, style and script (lib/page/assets/), generated into
// page_assets.cpp by tools/make_page_assets.py: the pieces that every page
// built on it shares, and worldexport's page, made of them alone.
//
// A page is three texts around the two places the writer fills in, the
// title and the JSON of the records; each text is a list of pieces written
// one after the other: page.html between its marks, the Content-Security-
// Policy with the hashes of the page's inline style and script, the
// style's pieces and the script's. Another program's page (worldcheck's,
// worlddiff's) lists the same shared pieces with parts of its own between
// them, in a source of its own that the same generator makes.
#pragma once

#include <span>
#include <string_view>

namespace page::assets {

struct PageText {
    std::span<const std::string_view> before_title;
    std::span<const std::string_view> before_data;
    std::span<const std::string_view> after_data;
};

// worldexport's page.
extern const PageText kPage;

// The shared pieces, which the generator names in each page's lists: the
// text of page.html between its marks; page.css; page.js before its
// parts, the parts of assets/script/ in the generator's order, each
// indented into page.js's closure, and page.js after them; the blank line
// between two parts. All are constant (no code runs to make them), so
// another source's lists may copy them as the program starts.
extern const std::string_view kHtml[];
extern const std::string_view kStyle;
extern const std::string_view kScriptParts[];
extern const std::string_view kBlankLine;

}  // namespace page::assets
