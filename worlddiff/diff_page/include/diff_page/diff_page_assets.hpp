// worlddiff's page: the export's HTML, style and script with the parts of
// its own (worlddiff/diff_page/assets/), as the three pieces the page writer
// puts around the title and the data. Generated into diff_page_assets.cpp
// by lib/page/tools/make_page_assets.py, as the command in
// worlddiff/diff_page/CMakeLists.txt runs it.
#pragma once

#include <string_view>

namespace worlddiff::diff_page_assets {

extern const std::string_view kBeforeTitle;
extern const std::string_view kBeforeData;
extern const std::string_view kAfterData;

}  // namespace worlddiff::diff_page_assets
