# Runs one scenario script with the headless driver and checks what it did against the comment
# lines at the top of the script:
#
#   # expect-exit: N          the exit status (0 when absent)
#   # expect-stderr: TEXT     standard error contains TEXT
#   # expect-trace: TEXT      the trace contains TEXT (any number of these lines), e.g.
#                             # expect-trace: "ev":"screen","n":1
#   # config: FILE            run with --config FILE (relative to the script's folder)
#
# The trace is written to standard output in its compact form: one JSON object a line, keys
# `t`, `f`, `ev` first, no spaces.
file(READ ${SCRIPT} script)

# Only the leading run of comment lines holds headers.
string(REGEX MATCH "^(#[^\n]*\n)*" header "${script}")

set(expected 0)
if(header MATCHES "(^|\n)# expect-exit: ([0-9]+)")
  set(expected ${CMAKE_MATCH_2})
endif()

set(config_args)
if(header MATCHES "(^|\n)# config: ([^\n]*)")
  get_filename_component(script_dir ${SCRIPT} DIRECTORY)
  set(config_args --config ${script_dir}/${CMAKE_MATCH_2})
endif()

execute_process(COMMAND ${SOUK} --headless --script ${SCRIPT} --trace - ${config_args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE trace ERROR_VARIABLE err)

if(NOT rc STREQUAL expected)
  message(FATAL_ERROR "exit ${rc}, expected ${expected}\nstderr:\n${err}")
endif()

if(header MATCHES "(^|\n)# expect-stderr: ([^\n]*)")
  set(wanted "${CMAKE_MATCH_2}")
  string(FIND "${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error does not contain: ${wanted}\nstderr:\n${err}")
  endif()
endif()

# Walk the expect-trace lines one by one (a list would split on ';' and bracket pairs).
set(rest "${header}")
while(rest MATCHES "# expect-trace: ([^\n]*)")
  set(wanted "${CMAKE_MATCH_1}")
  string(FIND "${trace}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace does not contain: ${wanted}\nstderr:\n${err}")
  endif()
  string(FIND "${rest}" "# expect-trace: ${wanted}" line_at)
  string(LENGTH "# expect-trace: ${wanted}" line_length)
  math(EXPR next "${line_at} + ${line_length}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endwhile()
