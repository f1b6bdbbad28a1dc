// worlddiff's page: the export's HTML, style and script with the parts of
// its own (worlddiff/diff_page/assets/) between the shared pieces
// (page/page_assets.hpp). Generated into diff_page_assets.cpp by
// lib/page/tools/make_page_assets.py, as the command in
// worlddiff/diff_page/CMakeLists.txt runs it: worlddiff's own parts, the
// order of all the pieces and the hashes of the page's policy.
#pragma once

#include "page/page_assets.hpp"

namespace worlddiff::diff_page_assets {

extern const page::assets::PageText kPage;

}  // namespace worlddiff::diff_page_assets
