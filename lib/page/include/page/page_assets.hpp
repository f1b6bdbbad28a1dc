// The page's own HTML, style and script (lib/page/assets/), as the
// three pieces of text the page is made of, around the two places the
// writer fills in: the title, and the JSON of the records. Generated into
// page_assets.cpp by tools/make_page_assets.py, which also puts the
// Content-Security-Policy hashes of the inline style and script into the
// first piece.
#pragma once

#include <string_view>

namespace page::assets {

extern const std::string_view kBeforeTitle;
extern const std::string_view kBeforeData;
extern const std::string_view kAfterData;

}  // namespace page::assets
