# Runs PROGRAM in the current directory and compares its standard output
# (kept in OUTPUT), byte for byte, with the file EXPECTED; the exit status
# must be 0. ARGS, when given, are its arguments separated by '|'.
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${arguments} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the listing of ${PROGRAM} differs from ${EXPECTED}")
endif()
