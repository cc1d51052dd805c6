# Bad command lines and script lines: each is refused with exit code 2 and
# one line saying why, before the data folder is even created.
file(REMOVE_RECURSE ${DATA})
set(scripts ${DATA}-scripts)
file(REMOVE_RECURSE ${scripts})
file(MAKE_DIRECTORY ${scripts})

set(failures 0)
# refused(PATTERN arg...): PATTERN must match the one line on the error stream.
function(refused pattern)
  execute_process(COMMAND ${EXE} ${ARGN} --data-dir ${DATA}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  set(problem "")
  if(NOT rc EQUAL 2)
    set(problem "exit code ${rc}, expected 2")
  elseif(NOT err MATCHES "${pattern}")
    set(problem "the message does not match \"${pattern}\"")
  elseif(NOT lines EQUAL 1)
    set(problem "${lines} lines on the error stream, expected one")
  elseif(EXISTS ${DATA})
    set(problem "the data folder was created")
  endif()
  string(JOIN " " command ${ARGN})
  if(problem)
    message(SEND_ERROR "knifeline ${command}: ${problem}\n${out}${err}")
  else()
    message("refused as expected: knifeline ${command}\n  ${err}")
  endif()
  file(REMOVE_RECURSE ${DATA})
endfunction()

# refused_line(PATTERN LINE): a script holding LINE is refused.
function(refused_line pattern line)
  string(MAKE_C_IDENTIFIER "${line}" name)
  file(WRITE ${scripts}/${name}.txt "wait 0\n${line}\nquit\n")
  refused("${pattern}" --headless --script ${scripts}/${name}.txt)
endfunction()

foreach(value nan inf -inf infinity -1 1e39 5s)
  refused("--seconds takes a finite number of seconds" --headless --seconds ${value})
  refused("--at takes a finite number of seconds" --headless --screenshot ${scripts}/shot.png --at ${value})
endforeach()
refused("--frames takes a whole number" --headless --frames -3)
refused("--screenshot and --at draw off-screen: use them with --headless" --screenshot ${scripts}/shot.png)

foreach(line "wait nan" "wait inf" "wait -0.5" "expect-log ready within nan" "expect-log ready within inf")
  refused_line(":2: .*finite number of seconds" "${line}")
endforeach()
foreach(line "tap nan nan" "tap inf 10" "tap 10 -1" "tap 10")
  refused_line(":2: tap takes two finite pixel coordinates" "${line}")
endforeach()

refused("script \"${scripts}\" is not a readable regular file" --headless --script ${scripts})
refused("script \"/dev/zero\" is not a readable regular file" --headless --script /dev/zero)
refused("is not a readable regular file" --headless --script ${scripts}/missing.txt)
string(REPEAT "# a comment line to fill the file\n" 32000 filler)
file(WRITE ${scripts}/huge.txt "wait 0\n${filler}")
refused("script \"${scripts}/huge.txt\" is longer than 1 MiB" --headless --script ${scripts}/huge.txt)

# An empty word survives only as a quoted argument, so this one is spelt out.
execute_process(COMMAND ${EXE} --headless --script "" --data-dir ${DATA}
  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--script needs the path of a script file" OR EXISTS ${DATA})
  message(SEND_ERROR "knifeline --script \"\": exit code ${rc}\n${err}")
endif()

refused("--autoplay is not available yet" --headless --autoplay)
refused("--ads takes one of fill, nofill, fail-display, slow, never-init, consent. not \"sometimes\"" --headless --ads sometimes)
refused("there is no scene named \"Lobby\"" --headless --scene Lobby)
file(REMOVE_RECURSE ${scripts})
