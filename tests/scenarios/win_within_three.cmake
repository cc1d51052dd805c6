# win_within_three(STAGE FIRST_SEED [ARG...]): the bot plays STAGE, one stage
# per run with the seeds FIRST_SEED, FIRST_SEED + 1, ..., on the data folder
# ${DATA}, until it wins; a third loss fails the check. The winning run's
# standard output is left in `out`.
function(win_within_three stage first_seed)
  foreach(try RANGE 1 3)
    math(EXPR seed "${first_seed} + ${try} - 1")
    execute_process(COMMAND ${EXE} --headless --autoplay --stages 1 --stage ${stage} --seed ${seed}
      --data-dir ${DATA} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE run_out ERROR_VARIABLE err TIMEOUT 300)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${stage}, try ${try}: autoplay exited with ${rc}:\n${err}")
    endif()
    if(NOT err MATCHES "autoplay: stage [0-9]+ ${stage} (win|lose) in [0-9.]+ s")
      message(FATAL_ERROR "${stage}, try ${try}: no result line:\n${err}")
    endif()
    message("${stage}, try ${try}: ${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_1 STREQUAL "win")
      set(out "${run_out}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${stage} was lost three times")
endfunction()
