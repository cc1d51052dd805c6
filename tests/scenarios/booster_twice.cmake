# A booster taken on a booster stage lasts two counted stage endings across
# restarts: the first run takes it and loses once (LVL 1/2), the second run
# finds it, loses again and sees it end, the third run starts without it.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

# A store as a player who has won six stages leaves it: stage index 6 is the first booster stage.
execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --seconds 1 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
find_program(SQLITE sqlite3 REQUIRED)
execute_process(COMMAND ${SQLITE} ${DATA}/prefs.sqlite
  "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('Stage', 'int', 6)" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not store the stage")
endif()

function(run NAME SCRIPT)
  execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --stage Classic_10 ${ARGN}
    --script ${SOURCE}/tests/scenarios/${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${NAME}:\n${out}")
  if(NOT rc EQUAL 0)
    message("${err}")
    message(FATAL_ERROR "${NAME} exited with ${rc}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect NAME)
  foreach(expected ${ARGN})
    if(NOT out MATCHES "${expected}")
      message(FATAL_ERROR "${NAME}'s state lacks ${expected}")
    endif()
  endforeach()
endfunction()

run("first run" booster_pick.txt)
expect("first run"
  "\"booster\":\"\".*\"boosterScreen\":true"
  "\"booster\":\"Soul_Taker\",\"boosterScreen\":false,[^\n]*\"counterBadges\":{\"Soul taker\":\"LVL 0/2\"},\"counters\":{\"Soul taker\":2.0}.*\"weaponMode\":\"weapon_throw\""
  "\"counterBadges\":{\"Soul taker\":\"LVL 1/2\"}")

run("second run" booster_after.txt --ads nofill)
expect("second run"
  "\"booster\":\"Soul_Taker\",\"boosterScreen\":false,[^\n]*\"counterBadges\":{\"Soul taker\":\"LVL 1/2\"}.*\"booster\":\"\",\"boosterScreen\":false,[^\n]*\"counterBadges\":{},\"counters\":{}.*\"weaponMode\":\"default_throw\"")

run("third run" booster_gone.txt --ads nofill)
expect("third run" "\"booster\":\"\",\"boosterScreen\":false,[^\n]*\"counterBadges\":{},\"counters\":{}" "\"weaponMode\":\"default_throw\"")
