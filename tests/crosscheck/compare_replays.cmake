# The Windows replay under Wine prints the Linux replay's text, line for
# line. On a difference the test fails with the first lines that differ and
# the name of their stream; both texts stay in OUT.
#   cmake -DLINUX_REPLAY=... -DWINDOWS_REPLAY=... -DWINE_RUN=scripts/wine-run.sh
#         -DARGS="--table;--random;200;1000" -DOUT=dir -P compare_replays.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/replay_blocks.cmake)
if(NOT EXISTS ${LINUX_REPLAY})
  message(FATAL_ERROR "no Linux replay at ${LINUX_REPLAY}: build the Linux tree's crosscheck_replay first "
                      "(or set ZARVO_LINUX_BUILD to the Linux build tree)")
endif()

string(TIMESTAMP linux_start "%s")
zarvo_run_replay(${OUT}/replay-linux.txt ${LINUX_REPLAY} ${ARGS})
string(TIMESTAMP windows_start "%s")
zarvo_run_replay(${OUT}/replay-windows.txt ${WINE_RUN} ${WINDOWS_REPLAY} ${ARGS})
string(TIMESTAMP windows_end "%s")
math(EXPR linux_seconds "${windows_start} - ${linux_start}")
math(EXPR windows_seconds "${windows_end} - ${windows_start}")

zarvo_read_replay(${OUT}/replay-linux.txt linux)
zarvo_read_replay(${OUT}/replay-windows.txt windows)
string(REGEX MATCH "played [^\n]*" played "${linux}")
string(REGEX MATCHALL "\n" line_ends "${linux}")
list(LENGTH line_ends lines)
if(linux STREQUAL windows)
  string(REGEX MATCH "cameras [0-9]+" cameras "${linux}")
  message(STATUS "${lines} lines alike (${cameras}, ${played}); Linux ${linux_seconds} s, Windows under Wine ${windows_seconds} s")
  return()
endif()

zarvo_replay_blocks("${linux}" linux_blocks)
zarvo_replay_blocks("${windows}" windows_blocks)
set(report)
set(differing 0)
foreach(l w IN ZIP_LISTS linux_blocks windows_blocks)
  if(NOT l STREQUAL w)
    math(EXPR differing "${differing} + 1")
    if(differing LESS_EQUAL 5)
      string(REPLACE "\n" ";" l_lines "${l}")
      string(REPLACE "\n" ";" w_lines "${w}")
      list(GET l_lines 0 name)
      string(APPEND report "\n${name}")
      foreach(a b IN ZIP_LISTS l_lines w_lines)
        if(NOT a STREQUAL b)
          string(APPEND report "\n  Linux:   ${a}\n  Windows: ${b}")
        endif()
      endforeach()
    endif()
  endif()
endforeach()
message(FATAL_ERROR "the Windows replay differs from the Linux one in ${differing} streams "
                    "(${OUT}/replay-linux.txt, replay-windows.txt; crosscheck_replay --raw lists every vertex); "
                    "the first:${report}")
