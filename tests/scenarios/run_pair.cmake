# Runs two scenario scripts one after the other, as two processes on one fresh data directory
# (a saved match continued by the next run), then reads the store with the sqlite3 tool, unless
# READ_STORE is OFF. The second script's "# expect-trace: TEXT" header lines must each be found
# in its trace, as run_scenario.cmake checks them.
set(dir ${WORK_DIR}/${NAME})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${SOUK} --headless --script ${script} --data-dir ${dir} --trace ${dir}.trace
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${script}: exit ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endforeach()

file(READ ${SECOND} script)
string(REGEX MATCH "^(#[^\n]*\n)*" rest "${script}")
file(READ ${dir}.trace trace)
while(rest MATCHES "# expect-trace: ([^\n]*)")
  set(wanted "${CMAKE_MATCH_1}")
  string(FIND "${trace}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace of ${SECOND} does not contain: ${wanted}")
  endif()
  string(FIND "${rest}" "# expect-trace: ${wanted}" line_at)
  string(LENGTH "# expect-trace: ${wanted}" line_length)
  math(EXPR next "${line_at} + ${line_length}")
  string(SUBSTRING "${rest}" ${next} -1 rest)
endwhile()

if(DEFINED READ_STORE AND NOT READ_STORE)
  return()
endif()
execute_process(COMMAND sqlite3 ${dir}/settings.sqlite3
    "SELECT key || '=' || value FROM kv WHERE key IN ('is_saved','number_of_players','money0','CountryOwner5') ORDER BY key"
  RESULT_VARIABLE rc OUTPUT_VARIABLE rows ERROR_VARIABLE err)
string(REPLACE "\n" ";" rows "${rows}")
set(expected "CountryOwner5=2;is_saved=1;money0=150;number_of_players=6;")
if(NOT rc STREQUAL "0" OR NOT "${rows}" STREQUAL "${expected}")
  message(FATAL_ERROR "sqlite3 read: exit ${rc}, rows '${rows}', expected '${expected}'\n${err}")
endif()
