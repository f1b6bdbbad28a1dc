# find_header_only(<package> <header>...)
#
# Finds a header-only package that Debian installs once for every target
# (CLI11, nlohmann-json: headers under /usr/include, CMake files under
# /usr/share/cmake), and makes its imported targets usable for the build's
# target:
#   find_header_only(CLI11 CLI)            # then link CLI11::CLI11
#   find_header_only(nlohmann_json nlohmann)
# A native build gets the package as find_package gives it. A cross build
# looks for it outside the target's root, and must not hand /usr/include
# itself to the cross compiler, where the host's C library headers would
# hide the target's: there the package's include directory becomes one in
# the build tree that holds links to the named headers (files or
# directories under /usr/include) and nothing else.
function(find_header_only package)
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(${package} CONFIG REQUIRED)
    return()
  endif()
  get_directory_property(before IMPORTED_TARGETS)
  find_package(${package} CONFIG REQUIRED PATHS /usr/share/cmake NO_CMAKE_FIND_ROOT_PATH)
  get_directory_property(after IMPORTED_TARGETS)
  list(REMOVE_ITEM after ${before})

  set(dir ${CMAKE_BINARY_DIR}/header_only/${package})
  file(MAKE_DIRECTORY ${dir})
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS ${dir}/${header})
      file(CREATE_LINK /usr/include/${header} ${dir}/${header} SYMBOLIC)
    endif()
  endforeach()
  foreach(target IN LISTS after)
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(includes)
      list(TRANSFORM includes REPLACE "^/usr/include/?$" ${dir})
      set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
    endif()
  endforeach()
endfunction()
