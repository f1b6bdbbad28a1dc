# The two kinds of target the project is made of.
#
# worldtools_add_library(NAME SOURCES... [LIBRARIES lib...])
#   A static library from a folder laid out as include/<prefix>/*.hpp and
#   src/*.cpp: it exposes its own include/ folder and nothing else, so that
#   a file can include only the headers of the libraries its target links.
#
# worldtools_add_program(NAME SOURCES... LIBRARIES lib...)
#   An installed program with its manual man/NAME.1, built into the build
#   folder's bin/ with the other programs, so that one PATH entry serves
#   (the test and tool programs stay in their folders); linked statically
#   with WORLDTOOLS_STATIC_PROGRAMS, installed into bin/, its manual gzipped into
#   the man1 folder (package/ does that for every program named in the
#   global property WORLDTOOLS_PROGRAMS), and joined to the Windows zip.
function(worldtools_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(arg_LIBRARIES)
    target_link_libraries(${name} PUBLIC ${arg_LIBRARIES})
  endif()
endfunction()

function(worldtools_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/man/${name}.1)
    message(FATAL_ERROR "program ${name} has no manual man/${name}.1")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_compile_definitions(${name} PRIVATE PROGRAM_VERSION="${PROJECT_VERSION}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  if(WORLDTOOLS_STATIC_PROGRAMS)
    target_link_options(${name} PRIVATE -static)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY WORLDTOOLS_PROGRAMS ${name})
endfunction()
