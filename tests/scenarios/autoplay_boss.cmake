# The bot fights the boss stage City_3 headless and wins it within three
# tries; the state shows the boss throughout, drones in flight while it
# fights, and none left at the win.
include(${CMAKE_CURRENT_LIST_DIR}/win_within_three.cmake)
file(REMOVE_RECURSE ${DATA})
win_within_three(City_3 3 --script ${SOURCE}/tests/scenarios/boss_stage.txt)
if(out MATCHES "\"boss\": *false" OR NOT out MATCHES "\"boss\": *true")
  message(FATAL_ERROR "the boss is not in every state:\n${out}")
endif()
if(NOT out MATCHES "\"drones\": *[1-9]")
  message(FATAL_ERROR "no state saw a drone in flight:\n${out}")
endif()
string(REGEX MATCH "[^\n]*\n?$" last "${out}")
if(NOT last MATCHES "\"drones\": *0[,}]")
  message(FATAL_ERROR "drones left at the end:\n${last}")
endif()
