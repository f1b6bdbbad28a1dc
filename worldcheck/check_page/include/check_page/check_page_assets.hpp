// worldcheck's page: the export's HTML, style and script with worldcheck's
// part and style (worldcheck/check_page/assets/) between the shared pieces
// (page/page_assets.hpp). Generated into check_page_assets.cpp by
// lib/page/tools/make_page_assets.py, as the command in
// worldcheck/check_page/CMakeLists.txt runs it: worldcheck's own parts, the
// order of all the pieces and the hashes of the page's policy.
#pragma once

#include "page/page_assets.hpp"

namespace worldcheck::check_page_assets {

extern const page::assets::PageText kPage;

}  // namespace worldcheck::check_page_assets
