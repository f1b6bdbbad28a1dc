# The html format: the page writer, its land, and the page's own HTML, style
# and script, embedded through page_assets.cpp, which
# tools/make_page_assets.py makes from assets/ (a test checks it is current;
# the build itself needs no python).
add_library(export_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/html_page_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/page_assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/script_safe_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/stand_in_land.cpp)
target_include_directories(export_page PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
target_link_libraries(export_page PUBLIC worldexport_core)
