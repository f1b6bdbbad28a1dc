// worldcheck's page: the export's HTML, style and script with worldcheck's
// part and style (worldcheck/check_page/assets/), as the three pieces the page
// writer puts around the title and the data. Generated into
// check_page_assets.cpp by lib/page/tools/make_page_assets.py, as
// the command in worldcheck/check_page/CMakeLists.txt runs it.
#pragma once

#include <string_view>

namespace worldcheck::check_page_assets {

extern const std::string_view kBeforeTitle;
extern const std::string_view kBeforeData;
extern const std::string_view kAfterData;

}  // namespace worldcheck::check_page_assets
