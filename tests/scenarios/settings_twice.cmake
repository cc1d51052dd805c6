# Switches changed in the settings hold after the game is closed and started
# again.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${SOURCE}/tests/scenarios/settings_first.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("first run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first run exited with ${rc}")
endif()
foreach(expected "\"sound\":false" "\"haptics\":false" "\"settingsOpen\":true" "\"settingsOpen\":false")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "first run's state lacks ${expected}")
  endif()
endforeach()

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${SOURCE}/tests/scenarios/settings_second.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("second run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run exited with ${rc}")
endif()
foreach(expected "\"sound\":false" "\"haptics\":false" "\"music\":true" "\"settingsOpen\":true")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "second run's state lacks ${expected}")
  endif()
endforeach()
if(out MATCHES "\"sound\":true" OR out MATCHES "\"haptics\":true")
  message(FATAL_ERROR "a switch came back on after the restart")
endif()
