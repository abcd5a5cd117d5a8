# Two ways the data directory lets the player down, each run on the real binary:
#
# 1. Another copy of the game holds the directory (flock, as the game itself holds it): a second
#    copy says so on standard error, exits with a failure, and the saved match it would have
#    discarded is still there, byte for byte.
# 2. The store file is garbage: it is set aside, the main menu says where it went, and the log
#    line of the set-aside reaches the trace although it was written before the trace began.
set(dir ${WORK_DIR}/store-trouble)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})

execute_process(COMMAND ${SOUK} --headless --script ${SCENARIOS}/continue/save.souk --data-dir ${dir}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "save.souk: exit ${rc}\n${err}")
endif()
file(SHA256 ${dir}/settings.sqlite3 before)
execute_process(COMMAND flock ${dir} ${SOUK} --headless --data-dir ${dir}
    --script ${SCENARIOS}/store/leave_without_saving.souk
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc STREQUAL "0")
  message(FATAL_ERROR "a second copy on a held data directory ran its script\n${err}")
endif()
string(FIND "${err}" "already running with the data directory ${dir}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second copy did not say that the game is running:\n${err}")
endif()
file(SHA256 ${dir}/settings.sqlite3 after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the second copy changed the store")
endif()
execute_process(COMMAND sqlite3 ${dir}/settings.sqlite3 "SELECT value FROM kv WHERE key = 'is_saved'"
  OUTPUT_VARIABLE flag OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT flag STREQUAL "1")
  message(FATAL_ERROR "the saved match is gone: is_saved '${flag}'")
endif()
# Free again, the same script runs.
execute_process(COMMAND ${SOUK} --headless --data-dir ${dir}
    --script ${SCENARIOS}/store/leave_without_saving.souk
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "leave_without_saving.souk on a free directory: exit ${rc}\n${err}")
endif()

file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(WRITE ${dir}/settings.sqlite3 "this is not a database, it never was")
execute_process(COMMAND ${SOUK} --headless --data-dir ${dir} --trace -
    --script ${SCENARIOS}/store/set_aside.souk
  RESULT_VARIABLE rc OUTPUT_VARIABLE trace ERROR_VARIABLE err)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "set_aside.souk: exit ${rc}\n${err}")
endif()
string(REGEX MATCH "\"ev\":\"log\"[^\n]*moved it aside as ([^ \"]*)" logged "${trace}")
if(NOT logged)
  message(FATAL_ERROR "the trace has no log line of the set-aside:\n${trace}")
endif()
set(aside ${CMAKE_MATCH_1})
if(NOT EXISTS ${aside})
  message(FATAL_ERROR "the set-aside file ${aside} is not there")
endif()
file(READ ${aside} kept)
if(NOT kept STREQUAL "this is not a database, it never was")
  message(FATAL_ERROR "the set-aside file lost its bytes")
endif()
string(FIND "${trace}" "\"el\":\"txt_menu_notice\"" told)
if(told EQUAL -1)
  message(FATAL_ERROR "the menu did not write its notice:\n${trace}")
endif()
# The notice names the file: its text event carries the set-aside path.
string(REGEX MATCH "\"el\":\"txt_menu_notice\",\"text\":\"[^\n]*" notice "${trace}")
string(FIND "${notice}" "${aside}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "the menu's notice does not name ${aside}: ${notice}")
endif()
