// Waits until the program behind an X window has read its X events up to
// now: sends the window a window manager's ping (_NET_WM_PING) and waits for
// the answer the program sends the root window. Wine answers while it reads
// its X events, in order, so the pointer moves sent before the ping have
// reached the program's queue; a second ping is answered from a later read,
// by which the program has taken what it read before.
//
//   x_ping WINDOW [TIMES]      TIMES pings (2 unless given), one after another
//
// Answers 0 once every ping was answered, 1 when one went unanswered for
// 10 s, 2 on bad arguments or no display.
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

bool answered(Display* display, Window window, Atom protocols, Atom ping, long stamp) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == stamp &&
                static_cast<Window>(e.xclient.data.l[2]) == window)
                return true;
        }
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 50000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: x_ping WINDOW [TIMES]" << std::endl;
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const long times = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display || window == 0 || times < 1) {
        std::cerr << "x_ping: " << (display ? "bad window or count" : "cannot open the display") << std::endl;
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    for (long i = 0; i < times; ++i) {
        const long stamp = 0x5a000000 + i;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(ping);
        e.xclient.data.l[1] = stamp;
        e.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &e);
        XFlush(display);
        if (!answered(display, window, protocols, ping, stamp)) {
            std::cerr << "x_ping: window " << argv[1] << " did not answer in 10 s" << std::endl;
            XCloseDisplay(display);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
