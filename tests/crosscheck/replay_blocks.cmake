# Reading crosscheck_replay's output: the text with Windows line ends made
# plain, and split into one block a stream (a CMake list; the output holds
# no ';').
function(zarvo_read_replay file out_text)
  file(READ ${file} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

function(zarvo_replay_blocks text out_list)
  string(REPLACE "\nstream " ";stream " blocks "${text}")
  set(${out_list} "${blocks}" PARENT_SCOPE)
endfunction()

# Runs a replay (the command as a list), its standard output to file and
# its standard error to file.err: both to files, since Wine's server
# outlives the program and would hold a pipe open. A replay that fails
# stops the test with its status and standard error.
function(zarvo_run_replay file)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE ${file} ERROR_FILE ${file}.err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(READ ${file}.err err)
    message(FATAL_ERROR "replay failed (status ${rc}): ${ARGN}\n${err}")
  endif()
endfunction()
