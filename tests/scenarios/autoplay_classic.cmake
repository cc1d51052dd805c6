# The bot plays each of the eighteen Classic stages in turn (chosen with
# --stage) from one fresh data folder, retrying a lost stage: every stage must
# be won within three tries.
include(${CMAKE_CURRENT_LIST_DIR}/win_within_three.cmake)
file(REMOVE_RECURSE ${DATA})
foreach(n RANGE 1 18)
  math(EXPR first "${n} * 10 + 1")
  win_within_three(Classic_${n} ${first})
endforeach()
