# The map's building blocks (worldexport/map) and the land (land/): included from
# tests/CMakeLists.txt.
add_executable(map_assets_test map_assets_test.cpp)
target_link_libraries(map_assets_test PRIVATE map_assets land GTest::gtest_main)
gtest_discover_tests(map_assets_test PROPERTIES TIMEOUT 120)

# The label placer on half a million stations, built with optimisation also
# in a Debug build: prints its time and how many labels it placed.
add_executable(map_label_bench map_label_bench.cpp ${PROJECT_SOURCE_DIR}/worldexport/map/src/label_placer.cpp)
target_include_directories(map_label_bench PRIVATE ${PROJECT_SOURCE_DIR}/worldexport/map/include)
target_compile_options(map_label_bench PRIVATE -O2)
# Under an emulator a tenth of the stations keeps it within its time.
if(CMAKE_CROSSCOMPILING)
  add_test(NAME map_label_bench COMMAND map_label_bench 43614)
else()
  add_test(NAME map_label_bench COMMAND map_label_bench)
endif()
set_tests_properties(map_label_bench PROPERTIES TIMEOUT 120)

# The generated tables are what their generators make from their sources,
# where those are installed: the world-atlas package (npm install
# world-atlas, here, in the source folder or globally) for the land, DejaVu
# Sans with Debian's python3-fonttools for the widths. Without them the
# tests are skipped, by name.
set(map_source ${PROJECT_SOURCE_DIR}/worldexport/map)
set(land_source ${PROJECT_SOURCE_DIR}/land)
find_path(WORLD_ATLAS_DIR land-50m.json
          PATHS ${PROJECT_SOURCE_DIR}/node_modules/world-atlas /usr/local/lib/node_modules/world-atlas
                /usr/lib/node_modules/world-atlas
          NO_DEFAULT_PATH)
# Debian's own python3, which has the Debian python packages; another one
# may come first on PATH.
find_program(MAP_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT MAP_PYTHON3 AND Python3_Interpreter_FOUND)
  set(MAP_PYTHON3 ${Python3_EXECUTABLE})
endif()
if(MAP_PYTHON3 AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME land_table_matches_generator
           COMMAND ${CMAKE_COMMAND} -DGENERATOR=${MAP_PYTHON3} -DSCRIPT=${land_source}/tools/make_land_table.py
                   "-DARGUMENT=${WORLD_ATLAS_DIR}" "-DNEEDS=${WORLD_ATLAS_DIR}/land-110m.json;${WORLD_ATLAS_DIR}/land-50m.json"
                   -DEXPECTED=${land_source}/src/land_table.cpp -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/land_table.cpp
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated_table.cmake)
  add_test(NAME border_table_matches_generator
           COMMAND ${CMAKE_COMMAND} -DGENERATOR=${MAP_PYTHON3} -DSCRIPT=${land_source}/tools/make_border_table.py
                   "-DARGUMENT=${WORLD_ATLAS_DIR}"
                   "-DNEEDS=${WORLD_ATLAS_DIR}/countries-110m.json;${WORLD_ATLAS_DIR}/countries-50m.json"
                   -DEXPECTED=${land_source}/src/border_table.cpp -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/border_table.cpp
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated_table.cmake)
  add_test(NAME font_metrics_table_matches_generator
           COMMAND ${CMAKE_COMMAND} -DGENERATOR=${MAP_PYTHON3} -DSCRIPT=${map_source}/tools/make_font_metrics.py
                   -DMODULE=fontTools
                   "-DNEEDS=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf;/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                   -DEXPECTED=${map_source}/src/font_metrics_table.cpp
                   -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/font_metrics_table.cpp
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated_table.cmake)
  set_tests_properties(land_table_matches_generator border_table_matches_generator
                       font_metrics_table_matches_generator
                       PROPERTIES SKIP_REGULAR_EXPRESSION "generated table check skipped")

  # The widths against a real browser: Chromium lays the same texts out in
  # DejaVu Sans and reports their lengths (skipped, with status 77, without
  # Chromium, chromedriver, selenium or the font).
  add_executable(map_text_width map_text_width.cpp)
  target_link_libraries(map_text_width PRIVATE map_assets)
  add_test(NAME map_text_widths_match_chromium
           COMMAND ${MAP_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/map_text_width_test.py $<TARGET_FILE:map_text_width>)
  set_tests_properties(map_text_widths_match_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The map as Chromium draws it (skipped, with status 77, without Chromium,
# chromedriver or selenium): labels that overlap nothing on the sample and
# on a clustered world, stations at known places on land or at sea, a
# region across the 180th meridian; the Europe box of a crowded world with no
# two full symbols on each other and everything clipped to the frame.
add_executable(map_places_world map_places_world.cpp)
target_link_libraries(map_places_world PRIVATE world_fixture)
if(MAP_PYTHON3 AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME map_in_chromium
           COMMAND ${MAP_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/map_browser_test.py $<TARGET_FILE:worldexport>
                   $<TARGET_FILE:make_world> $<TARGET_FILE:map_places_world> ${PROJECT_SOURCE_DIR}/examples)
  set_tests_properties(map_in_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
