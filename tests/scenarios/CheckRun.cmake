# Runs a program and checks how it ended: for the scripts that must fail in a
# known way, and for the command line itself.
#
#   cmake -DPROGRAM=nudge -DSCRIPT=file.scn -P CheckRun.cmake
#     plays the script headless; its `# exit: N` comment gives the exit status
#     and each `# output: TEXT` comment a text the output must contain.
#   cmake -DPROGRAM=nudge -DARGS="--a|--b" -DEXIT=N -DOUTPUT="TEXT" -P CheckRun.cmake
#     runs the program with those arguments ('|' separates them).
cmake_minimum_required(VERSION 3.25)

set(expected_outputs "")
if(DEFINED SCRIPT)
  set(arguments --headless --script ${SCRIPT})
  file(STRINGS ${SCRIPT} exit_lines REGEX "^# exit: ")
  file(STRINGS ${SCRIPT} output_lines REGEX "^# output: ")
  list(LENGTH exit_lines exit_count)
  if(NOT exit_count EQUAL 1)
    message(FATAL_ERROR "${SCRIPT} needs exactly one '# exit: N' comment")
  endif()
  string(REGEX REPLACE "^# exit: *" "" EXIT "${exit_lines}")
  foreach(line IN LISTS output_lines)
    string(REGEX REPLACE "^# output: *" "" text "${line}")
    list(APPEND expected_outputs "${text}")
  endforeach()
else()
  string(REPLACE "|" ";" arguments "${ARGS}")
  if(DEFINED OUTPUT)
    list(APPEND expected_outputs "${OUTPUT}")
  endif()
endif()

execute_process(COMMAND ${PROGRAM} ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")

set(problems "")
if(NOT "${status}" STREQUAL "${EXIT}")
  string(APPEND problems "exit status ${status}, expected ${EXIT}\n")
endif()
foreach(text IN LISTS expected_outputs)
  string(FIND "${all}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND problems "the output lacks: ${text}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
