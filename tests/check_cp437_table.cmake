# Runs the generator of the code page 437 table (SCRIPT, with the system's
# iconv) into OUTPUT and compares the result, byte for byte, with the
# checked-in table EXPECTED.
execute_process(COMMAND sh ${SCRIPT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from what iconv gives (${OUTPUT})")
endif()
