#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/sdl/process_start.hpp"
#include "platform/sdl/session_end.hpp"

namespace platform {

void start_process() {
    // The session's end counts from here on, whenever it comes.
    sdl::note_session_end();
    // A standard descriptor its parent closed (zarvo 2>&-) would be taken by
    // the next file the game opens, the X connection perhaps, and the
    // error line written into it: each is opened on /dev/null instead.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    // A parent that ignores SIGCHLD passes that on, and the system then
    // reaps the game's children itself: the game could not wait for the
    // process showing its box. The game reaps its own.
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace platform
