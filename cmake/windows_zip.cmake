# The Windows release. In a Windows build, cpack -G ZIP (or the package step
# of the "windows" workflow preset) makes navlist-<version>-win64.zip,
# holding in its one folder:
#   navlist.exe, atislist.exe, worldexport.exe, worldpatch.exe
#                                 the programs, with their runtime linked in
#   README.txt                    README.md with CR LF line ends
#   navlist.html, ...             the manuals, rendered from man/ by mandoc
# Only the install component windows_zip goes into it, so the Unix layout
# (bin/, share/man/) stays out.
#
# Every installed program joins the zip; its manual, man/<name>.1, comes
# along when there is one.
set(NAVLIST_WINDOWS_PROGRAMS ${NAVLIST_PROGRAMS})

find_program(MANDOC mandoc)
if(NOT MANDOC)
  message(FATAL_ERROR "The Windows build renders the manuals for its zip with mandoc (Debian: apt-get install mandoc)")
endif()

set(docs_dir ${CMAKE_BINARY_DIR}/windows_zip)
set(docs ${docs_dir}/README.txt)
add_custom_command(OUTPUT ${docs_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${docs_dir}/README.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/crlf_text.cmake
  COMMENT "README.txt with CR LF line ends")
foreach(program IN LISTS NAVLIST_WINDOWS_PROGRAMS)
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

install(TARGETS ${NAVLIST_WINDOWS_PROGRAMS} RUNTIME DESTINATION . COMPONENT windows_zip)
install(FILES ${docs} DESTINATION . COMPONENT windows_zip)

set(CPACK_GENERATOR ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows_zip;/")
