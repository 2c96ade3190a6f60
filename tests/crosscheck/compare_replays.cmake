# Another build's replay (the Windows one under Wine, the web one under
# node) prints the Linux replay's text, line for line. On a difference the
# test fails with the first lines that differ and the name of their stream;
# both texts stay in OUT. RUN is the command the other replay is started
# by, NAME what the messages call that build.
#   cmake -DLINUX_REPLAY=... -DOTHER_REPLAY=... -DRUN=scripts/wine-run.sh -DNAME="Windows under Wine"
#         -DARGS="--table;--random;200;1000" -DOUT=dir -P compare_replays.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/replay_blocks.cmake)
if(NOT EXISTS ${LINUX_REPLAY})
  message(FATAL_ERROR "no Linux replay at ${LINUX_REPLAY}: build the Linux tree's crosscheck_replay first "
                      "(or set ZARVO_LINUX_BUILD to the Linux build tree)")
endif()

string(TIMESTAMP linux_start "%s")
zarvo_run_replay(${OUT}/replay-linux.txt ${LINUX_REPLAY} ${ARGS})
string(TIMESTAMP other_start "%s")
zarvo_run_replay(${OUT}/replay-other.txt ${RUN} ${OTHER_REPLAY} ${ARGS})
string(TIMESTAMP other_end "%s")
math(EXPR linux_seconds "${other_start} - ${linux_start}")
math(EXPR other_seconds "${other_end} - ${other_start}")

zarvo_read_replay(${OUT}/replay-linux.txt linux)
zarvo_read_replay(${OUT}/replay-other.txt other)
string(REGEX MATCH "played [^\n]*" played "${linux}")
string(REGEX MATCHALL "\n" line_ends "${linux}")
list(LENGTH line_ends lines)
if(linux STREQUAL other)
  string(REGEX MATCH "cameras [0-9]+" cameras "${linux}")
  message(STATUS "${lines} lines alike (${cameras}, ${played}); Linux ${linux_seconds} s, ${NAME} ${other_seconds} s")
  return()
endif()

zarvo_replay_blocks("${linux}" linux_blocks)
zarvo_replay_blocks("${other}" other_blocks)
set(report)
set(differing 0)
foreach(l w IN ZIP_LISTS linux_blocks other_blocks)
  if(NOT l STREQUAL w)
    math(EXPR differing "${differing} + 1")
    if(differing LESS_EQUAL 5)
      string(REPLACE "\n" ";" l_lines "${l}")
      string(REPLACE "\n" ";" w_lines "${w}")
      list(GET l_lines 0 name)
      string(APPEND report "\n${name}")
      foreach(a b IN ZIP_LISTS l_lines w_lines)
        if(NOT a STREQUAL b)
          string(APPEND report "\n  Linux: ${a}\n  ${NAME}: ${b}")
        endif()
      endforeach()
    endif()
  endif()
endforeach()
message(FATAL_ERROR "the replay of ${NAME} differs from the Linux one in ${differing} streams "
                    "(${OUT}/replay-linux.txt, replay-other.txt; crosscheck_replay --raw lists every vertex); "
                    "the first:${report}")
