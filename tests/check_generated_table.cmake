# Runs the generator of a checked-in table (GENERATOR SCRIPT [ARGUMENT], say
# sh with the code page 437 script, which asks the system's iconv, or
# python3 with the land, font or page assets script) into OUTPUT and
# compares the result, byte for byte, with the checked-in table EXPECTED.
#
# The inputs a generator reads (the files NEEDS, the python module MODULE)
# may be missing on a machine: then it says "generated table check skipped"
# and stops, which the test's SKIP_REGULAR_EXPRESSION counts as skipped.
foreach(file IN LISTS NEEDS)
  if(NOT EXISTS "${file}")
    message("generated table check skipped: ${file} not found")
    return()
  endif()
endforeach()
if(DEFINED MODULE)
  execute_process(COMMAND ${GENERATOR} -c "import ${MODULE}" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(NOT missing EQUAL 0)
    message("generated table check skipped: ${GENERATOR} has no ${MODULE}")
    return()
  endif()
endif()
execute_process(COMMAND ${GENERATOR} ${SCRIPT} ${ARGUMENT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from what ${SCRIPT} gives (${OUTPUT})")
endif()
