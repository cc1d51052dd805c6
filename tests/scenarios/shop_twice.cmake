# Buys a skin in a first run and finds it owned and selected in a second one.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

execute_process(COMMAND ${EXE} --headless --seed 3 --data-dir ${DATA} --script ${SOURCE}/tests/scenarios/shop_buy.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("first run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first run exited with ${rc}")
endif()
foreach(expected "\"shopOpen\":true" "\"selectedSkin\":\"cleaver\"" "\"shopOpen\":false")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "first run's state lacks ${expected}")
  endif()
endforeach()

execute_process(COMMAND ${EXE} --headless --data-dir ${DATA} --script ${SOURCE}/tests/scenarios/shop_after.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("second run:\n${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second run exited with ${rc}")
endif()
foreach(expected "\"selectedSkin\":\"cleaver\"" "\"ownedSkins\":2" "\"moneys\":120" "\"skinProgress\":0")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "second run's state lacks ${expected}")
  endif()
endforeach()

execute_process(COMMAND ${EXE} prefs --data-dir ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("prefs:\n${out}")
# Each value is listed as "KEY": {"type": ..., "value": VALUE}.
foreach(expected "\"SelectedShopSkin_Knives\": {[^}]*\"value\": \"cleaver\""
                 "\"ShopData_Knives\": {[^}]*\"value\": \"default,cleaver,\""
                 "\"ShopDataPrices\": {[^}]*\"value\": \"2,0,0,0,0,0,\"")
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "prefs lacks ${expected}")
  endif()
endforeach()
