# Runs PROGRAM with ARGS (separated by |) in the working folder and prints
# the first COUNT lines of its standard output, with LF line ends: the
# demo's glimpse of an export whose whole is checked in beside it.
# Fails when the program ends with a status not in STATUSES (separated by
# |; 0 unless given: worlddiff's 1 says that the worlds differ).
string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED STATUSES)
  set(STATUSES 0)
endif()
string(REPLACE "|" ";" statuses "${STATUSES}")
execute_process(COMMAND ${PROGRAM} ${args} OUTPUT_VARIABLE output RESULT_VARIABLE status)
list(FIND statuses "${status}" accepted)
if(accepted EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: status ${status}")
endif()
# Lines are cut by position, not as a CMake list, which a ; in a text
# would split.
set(end 0)
foreach(line RANGE 1 ${COUNT})
  string(SUBSTRING "${output}" ${end} -1 rest)
  string(FIND "${rest}" "\n" at)
  if(at EQUAL -1)
    break()
  endif()
  math(EXPR end "${end} + ${at} + 1")
endforeach()
string(SUBSTRING "${output}" 0 ${end} head)
string(REPLACE "\r\n" "\n" head "${head}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${head}...\n")
