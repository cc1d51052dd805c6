# Runs the game twice over one data folder and checks what each run shows.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${FIRST}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("first run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first run exited with ${rc}")
endif()
if(NOT out MATCHES "\"gameIsRunning\":true")
  message(FATAL_ERROR "the run did not start")
endif()

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${SECOND}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("second run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run exited with ${rc}")
endif()
foreach(expected "\"totalLevelsStarted\":1" "\"moneys\":50" "\"currentStage\":0" "\"gameIsRunning\":false"
                 "\"pack\":\"Classic\"" "\"scene\":\"Game\"")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "second run's state lacks ${expected}")
  endif()
endforeach()

execute_process(COMMAND ${EXE} prefs --data-dir ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"TotalLevelsStarted\"")
  message(FATAL_ERROR "prefs does not list TotalLevelsStarted:\n${out}")
endif()
