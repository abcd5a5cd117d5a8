# Runs two scenario scripts one after the other, as two processes on one fresh data directory
# (a saved match continued by the next run), then reads the store with the sqlite3 tool.
set(dir ${WORK_DIR}/${NAME})
file(REMOVE_RECURSE ${dir})
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${SOUK} --headless --script ${script} --data-dir ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${script}: exit ${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endforeach()
execute_process(COMMAND sqlite3 ${dir}/settings.sqlite3
    "SELECT key || '=' || value FROM kv WHERE key IN ('is_saved','number_of_players','money0','CountryOwner5') ORDER BY key"
  RESULT_VARIABLE rc OUTPUT_VARIABLE rows ERROR_VARIABLE err)
string(REPLACE "\n" ";" rows "${rows}")
set(expected "CountryOwner5=2;is_saved=1;money0=150;number_of_players=6;")
if(NOT rc STREQUAL "0" OR NOT "${rows}" STREQUAL "${expected}")
  message(FATAL_ERROR "sqlite3 read: exit ${rc}, rows '${rows}', expected '${expected}'\n${err}")
endif()
