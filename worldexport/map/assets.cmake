# The map's building blocks: Natural Earth land and its clipper, the advance
# widths of DejaVu Sans, and the label placer. Self-contained: it uses the
# standard library only. Included from worldexport/CMakeLists.txt.
add_library(map_assets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/font_metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/font_metrics_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/label_placer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/land.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/land_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/land_table.cpp)
target_include_directories(map_assets PUBLIC ${CMAKE_CURRENT_LIST_DIR}/include)
