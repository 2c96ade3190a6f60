// The session asking the game to end (a logout, kill, Ctrl+C): noted when
// it comes, acted on where the game pumps its events or waits for a box.
#pragma once

namespace platform::sdl {

// Takes over the signals a session ends a program with (on Linux SIGTERM,
// SIGINT and SIGHUP), so that they are noted instead of ending the process
// on the spot or being lost; on Windows the session's end reaches the game
// as SDL_QUIT, a close request, and nothing is taken over.
void note_session_end();

// The exit status the program ends with for the end the session asked
// for (128 + the signal's number), or 0 while none was asked.
int session_end_status();

}  // namespace platform::sdl
