# The Windows release. In a Windows build, cpack -G ZIP (or the package step
# of the "windows" workflow preset) makes navlist-<version>-win64.zip,
# holding in its one folder:
#   navlist.exe, atislist.exe, worldexport.exe, ...
#                                 the programs, with their runtime linked in
#   navlist.html, ...             their manuals, rendered from man/ by mandoc
#   README.txt                    package/windows/README.txt, written for
#                                 Windows users (the developers' README.md
#                                 stays out)
#   LICENSE.txt, copyright.txt    LICENSE and package/copyright
#   WORLD3.SCX, WORLD4.SCX        the sample worlds of examples/
# The texts with CR LF line ends, which every Windows editor shows as one.
# Only the install component windows_zip goes into it, so the Unix layout
# (bin/, share/man/) stays out.
#
# Every installed program joins the zip; its manual, man/<name>.1, comes
# along when there is one. The test windows_zip_contents makes the zip and
# checks what it holds.
set(WORLDTOOLS_WINDOWS_PROGRAMS ${WORLDTOOLS_PROGRAMS})

find_program(MANDOC mandoc)
if(NOT MANDOC)
  message(FATAL_ERROR "The Windows build renders the manuals for its zip with mandoc (Debian: apt-get install mandoc)")
endif()

set(docs_dir ${CMAKE_BINARY_DIR}/windows_zip)
set(docs "")

# FROM copied to docs_dir/NAME with CR LF line ends, at build time.
function(add_crlf_text from name)
  add_custom_command(OUTPUT ${docs_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${from} -DOUTPUT=${docs_dir}/${name} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/crlf_text.cmake
    DEPENDS ${from} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/crlf_text.cmake
    COMMENT "${name} with CR LF line ends")
  set(docs ${docs} ${docs_dir}/${name} PARENT_SCOPE)
endfunction()

# The README names the version; kept in the source with LF line ends.
configure_file(${PROJECT_SOURCE_DIR}/package/windows/README.txt ${docs_dir}/README.lf.txt @ONLY)
add_crlf_text(${docs_dir}/README.lf.txt README.txt)
add_crlf_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
# package/ configured the copyright file with the package's names.
add_crlf_text(${CMAKE_BINARY_DIR}/package/copyright copyright.txt)

foreach(program IN LISTS WORLDTOOLS_WINDOWS_PROGRAMS)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/man/${program}.1)
    continue()
  endif()
  add_custom_command(OUTPUT ${docs_dir}/${program}.html
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${MANDOC} -DINPUT=${PROJECT_SOURCE_DIR}/man/${program}.1
            -DOUTPUT=${docs_dir}/${program}.html -P ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${program}.1 ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    COMMENT "Manual ${program}.html")
  list(APPEND docs ${docs_dir}/${program}.html)
endforeach()
add_custom_target(windows_docs ALL DEPENDS ${docs})

set(sample_worlds ${PROJECT_SOURCE_DIR}/examples/WORLD3.SCX ${PROJECT_SOURCE_DIR}/examples/WORLD4.SCX)
install(TARGETS ${WORLDTOOLS_WINDOWS_PROGRAMS} RUNTIME DESTINATION . COMPONENT windows_zip)
install(FILES ${docs} ${sample_worlds} DESTINATION . COMPONENT windows_zip)

set(CPACK_GENERATOR ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows_zip;/")

if(BUILD_TESTING)
  string(REPLACE ";" "|" programs "${WORLDTOOLS_WINDOWS_PROGRAMS}")
  add_test(NAME windows_zip_contents
           COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
                   "-DPROGRAMS=${programs}" -DSCRATCH=${CMAKE_BINARY_DIR}/windows_zip_test
                   -P ${PROJECT_SOURCE_DIR}/tests/check_windows_zip.cmake)
  set_tests_properties(windows_zip_contents PROPERTIES TIMEOUT 120)
endif()
