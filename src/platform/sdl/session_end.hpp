// The session asking the game to end (a logout, kill, Ctrl+C): noted when
// it comes, acted on where the game pumps its events or waits for a box.
#pragma once

namespace platform::sdl {

// Takes over the signals a session ends a program with (on Linux SIGTERM,
// SIGINT and SIGHUP), so that they are noted instead of ending the process
// on the spot or being lost, and a noted one that the game cannot act on
// within a second ends it all the same; on Windows the session's end
// reaches the game as SDL_QUIT, a close request, and nothing is taken over.
// Called first thing in the program (start_process), before SDL starts.
void note_session_end();

// The process group (a box's program) that ends with the game should the
// session's end have to end the game where it stands; 0 for none. Linux
// only: elsewhere no box is a process of its own.
void take_along_at_end(int process_group);

// The exit status the program ends with for the end the session asked
// for (128 + the signal's number), or 0 while none was asked.
int session_end_status();

}  // namespace platform::sdl
