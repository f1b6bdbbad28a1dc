# Renders the man page INPUT to a stand-alone HTML page OUTPUT with MANDOC:
# a Windows user has no man, but every Windows machine opens HTML.
execute_process(COMMAND ${MANDOC} -T html ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "mandoc failed on ${INPUT} (status ${status})")
endif()
