#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/sdl/session_end.hpp"

namespace platform::sdl {
namespace {

volatile sig_atomic_t end_signal = 0;
volatile sig_atomic_t taken_along = 0;

// How long the game has to act on a noted signal before it is ended where
// it stands, in seconds.
constexpr unsigned acting_time = 1;

extern "C" void note_signal(int number) {
    if (end_signal != 0) return;
    end_signal = number;
    alarm(acting_time);
}

// The game did not get to act on the session's end in time: somewhere it
// waits on what never comes (a display that stopped answering, a read).
// It ends here, with the status the signal asks for, and the box it shows
// goes with it.
extern "C" void end_where_it_stands(int) {
    if (taken_along > 0) kill(-static_cast<pid_t>(taken_along), SIGKILL);
    _exit(end_signal == 0 ? 1 : 128 + end_signal);
}

}  // namespace

// SDL would turn SIGINT and SIGTERM into a quit event, which the game takes
// for a click on the close button, and leave SIGHUP to end the process at
// once, without the boxes it started; it is told to keep out of them
// (SDL_HINT_NO_SIGNAL_HANDLERS), and the game takes them over as the first
// thing it does, before SDL or the display can lose one. Noted here, each
// ends the game at its next pump or within a box's wait, with a status of
// its own; a game that does not get there within a second (stuck on a
// display that stopped answering) is ended by the alarm the signal set. A
// signal that was ignored when the game started (nohup zarvo) stays
// ignored.
void note_session_end() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction alarm_action{};
    alarm_action.sa_handler = end_where_it_stands;
    sigemptyset(&alarm_action.sa_mask);
    sigaction(SIGALRM, &alarm_action, nullptr);
    struct sigaction action{};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, number);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before{};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

int session_end_status() { return end_signal == 0 ? 0 : 128 + end_signal; }

void take_along_at_end(int process_group) { taken_along = process_group; }

}  // namespace platform::sdl
