# Run by cpack after it has staged the installed files and before it builds
# the package: adds to the Debian package what only a Debian package needs,
# the lintian overrides, as usr/share/lintian/overrides/PACKAGE.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(READ "${CPACK_WORLDTOOLS_LINTIAN_OVERRIDES}" overrides)
  if(NOT overrides STREQUAL "")
    set(to "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
    file(MAKE_DIRECTORY "${to}")
    file(WRITE "${to}/${CPACK_PACKAGE_NAME}" "${overrides}")
  endif()
endif()
