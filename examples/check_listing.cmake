# Runs PROGRAM in the current directory and compares its standard output
# (kept in OUTPUT), byte for byte, with the file EXPECTED; the exit status
# must be 0. ARGS, when given, are its arguments separated by '|'.
#
# A cross build passes its emulator in EMULATOR, the list items joined by
# "|" (a ";" would split the argument on its way through CTest). With
# CRLF_TEXT set (the listings on Windows) the output is a text stream that
# ends every line in CR LF, so it is held to EXPECTED with each LF made
# CR LF.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
set(expected ${EXPECTED})
if(CRLF_TEXT)
  file(READ ${EXPECTED} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  set(expected ${OUTPUT}.expected)
  file(WRITE ${expected} "${text}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${expected}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the output of ${PROGRAM} differs from ${expected}")
endif()
