# `knifeline prefs` on a file that is not a store: it prints what it could
# read (nothing), says the store is damaged, exits 1 and changes no file.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(store ${DATA}/prefs.sqlite)
string(REPEAT "not a database\n" 300 text)
file(WRITE ${store} "${text}")

execute_process(COMMAND ${EXE} prefs --data-dir ${DATA}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1")
endif()
if(NOT err MATCHES "The preference store \"${store}\" is damaged")
  message(FATAL_ERROR "the damage is not reported")
endif()
if(NOT out MATCHES "^{}")
  message(FATAL_ERROR "the readable part (nothing) is not printed as JSON")
endif()
file(READ ${store} after)
file(GLOB files RELATIVE ${DATA} ${DATA}/*)
if(NOT after STREQUAL text OR NOT files STREQUAL "prefs.sqlite")
  message(FATAL_ERROR "the inspection changed the data folder: ${files}")
endif()

# A folder with no store stays without one.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${EXE} prefs --data-dir ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^{}" OR EXISTS ${DATA})
  message(FATAL_ERROR "prefs on a missing folder: exit code ${rc}, output ${out}")
endif()
