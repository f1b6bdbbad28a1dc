# The map's building blocks (worldexport/map) over the land (lib/land):
# included from tests/worldexport/CMakeLists.txt.
add_executable(map_assets_test map_assets_test.cpp)
target_link_libraries(map_assets_test PRIVATE map_labels land GTest::gtest_main)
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

# The font metrics are what their generator makes from DejaVu Sans with
# Debian's python3-fonttools, where both are installed; without them the
# test is skipped, by name.
set(map_source ${PROJECT_SOURCE_DIR}/worldexport/map)
if(DEBIAN_PYTHON3 AND TESTS_RUN_NATIVE_TOOLS)
  add_generated_file_check(font_metrics_table_matches_generator GENERATOR ${DEBIAN_PYTHON3}
                           SCRIPT ${map_source}/tools/make_font_metrics.py MODULE fontTools
                           NEEDS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                                 /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
                           EXPECTED ${map_source}/src/font_metrics_table.cpp)

  # The widths against a real browser: Chromium lays the same texts out in
  # DejaVu Sans and reports their lengths (skipped, with status 77, without
  # Chromium, chromedriver, selenium or the font).
  add_executable(map_text_width map_text_width.cpp)
  target_link_libraries(map_text_width PRIVATE map_labels)
  add_test(NAME map_text_widths_match_chromium
           COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/map_text_width_test.py $<TARGET_FILE:map_text_width>)
  set_tests_properties(map_text_widths_match_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# The map as Chromium draws it (skipped, with status 77, without Chromium,
# chromedriver or selenium): labels that overlap nothing on the sample and
# on a clustered world, stations at known places on land or at sea, a
# region across the 180th meridian; the Europe box of a crowded world with no
# two full symbols on each other and everything clipped to the frame.
add_executable(map_places_world map_places_world.cpp)
target_link_libraries(map_places_world PRIVATE world_fixture)
if(DEBIAN_PYTHON3 AND TESTS_RUN_NATIVE_TOOLS)
  add_test(NAME map_in_chromium
           COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/map_browser_test.py $<TARGET_FILE:worldexport>
                   $<TARGET_FILE:make_world> $<TARGET_FILE:map_places_world> ${PROJECT_SOURCE_DIR}/examples)
  set_tests_properties(map_in_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
