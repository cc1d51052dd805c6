# The bot plays a fresh player's first three stages through taps alone: each
# is won at the first try, one result line per stage, and the stored stage
# counter has moved on to the fourth.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EXE} --headless --autoplay --stages 3 --seed 7 --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 280)
string(REGEX MATCHALL "autoplay: stage [0-9]+ [A-Za-z_0-9]+ (win|lose) in [0-9.]+ s" results "${err}")
message("${results}")
string(JOIN "\n" results ${results})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}:\n${err}")
endif()
if(NOT results MATCHES "^autoplay: stage 1 Classic_1 win in [0-9.]+ s\nautoplay: stage 2 Classic_2 win in [0-9.]+ s\nautoplay: stage 3 Classic_3 win in [0-9.]+ s$")
  message(FATAL_ERROR "expected three wins, Classic_1 to Classic_3, got:\n${results}\n${err}")
endif()
execute_process(COMMAND ${EXE} prefs --data-dir ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE prefs)
if(NOT rc EQUAL 0 OR NOT prefs MATCHES "\"Stage\": {[^}]*\"value\": 3[^0-9]")
  message(FATAL_ERROR "the stored Stage is not 3:\n${prefs}")
endif()
