#include <signal.h>

#include <initializer_list>

#include "platform/sdl/session_end.hpp"

namespace platform::sdl {
namespace {

volatile sig_atomic_t end_signal = 0;

extern "C" void note_signal(int number) {
    if (end_signal == 0) end_signal = number;
}

}  // namespace

// SDL turns SIGINT and SIGTERM into a quit event, which the game takes for
// a click on the close button, and leaves SIGHUP to end the process at
// once, without the boxes it started. Noted here, each ends the game at
// its next pump or within a box's wait, with a status of its own. A signal
// that was ignored when the game started (nohup zarvo) stays ignored: SDL
// leaves an ignored SIGINT or SIGTERM as it is, and so does the game.
void note_session_end() {
    struct sigaction action{};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before{};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

int session_end_status() { return end_signal == 0 ? 0 : 128 + end_signal; }

}  // namespace platform::sdl
