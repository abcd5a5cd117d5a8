# Runs one scenario script with the headless driver and checks its exit status against the
# script's "# expect-exit: N" line (0 when absent).
file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
set(expected 0)
if(header MATCHES "^# expect-exit: ([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${SOUK} --headless --script ${SCRIPT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL expected)
  message(FATAL_ERROR "exit ${rc}, expected ${expected}\nstdout:\n${out}\nstderr:\n${err}")
endif()
