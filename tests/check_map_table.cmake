# Runs a generator of a checked-in map table (PYTHON SCRIPT [ARGUMENT]) into
# OUTPUT and compares the result, byte for byte, with EXPECTED. The inputs
# it reads (the files NEEDS, the python module MODULE) may be missing on a
# machine: then it says "map table check skipped" and stops, which CTest
# counts as skipped.
foreach(file IN LISTS NEEDS)
  if(NOT EXISTS "${file}")
    message("map table check skipped: ${file} not found")
    return()
  endif()
endforeach()
if(DEFINED MODULE)
  execute_process(COMMAND ${PYTHON} -c "import ${MODULE}" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT missing EQUAL 0)
    message("map table check skipped: ${PYTHON} has no ${MODULE}")
    return()
  endif()
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ARGUMENT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from what ${SCRIPT} gives (${OUTPUT})")
endif()
