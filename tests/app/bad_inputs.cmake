# The program's inputs that cannot be used are refused with exit 2 and a line naming them, without
# being read whole: a directory as the script, an endless script, a trace that cannot be written.
set(script ${SCENARIOS}/new_match.souk)
set(cases
  "--script|${SCENARIOS}|is a directory"
  "--script|/dev/zero|the line is longer than"
  "--trace|/dev/full|the trace could not be written")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 option)
  list(GET parts 1 value)
  list(GET parts 2 wanted)
  if(option STREQUAL "--script")
    set(args --script ${value})
  else()
    set(args --script ${script} --trace ${value})
  endif()
  execute_process(COMMAND ${SOUK} --headless ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "2")
    message(FATAL_ERROR "${option} ${value}: exit ${rc}, expected 2\nstderr:\n${err}")
  endif()
  string(FIND "${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${option} ${value}: standard error does not say \"${wanted}\":\n${err}")
  endif()
endforeach()
