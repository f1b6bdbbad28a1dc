# Runs the generator of a checked-in table (GENERATOR SCRIPT, say sh with the
# code page 437 script, which asks the system's iconv, or python3 with the
# page assets) into OUTPUT and compares the result, byte for byte, with the
# checked-in table EXPECTED.
execute_process(COMMAND ${GENERATOR} ${SCRIPT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from what ${SCRIPT} gives (${OUTPUT})")
endif()
