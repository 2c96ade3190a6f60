// What the process needs set up before the game does anything else, called
// first thing in main: on Linux (process_start_linux.cpp) the session's
// signals taken over (session_end.hpp), and the standard descriptors and
// SIGCHLD as the game expects them whatever its parent left; nothing on
// Windows and in the browser.
#pragma once

namespace platform {

void start_process();

}  // namespace platform
