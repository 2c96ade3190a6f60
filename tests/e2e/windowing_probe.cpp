// A tiny program on the real SDL windowing layer, driven from outside by
// the e2e scripts (xdotool, xprop) and by the symlink test. It prints what
// its handlers receive, one line each, flushed at once, so a script can
// sync on it.
//
//   windowing_probe app-path    print the application directory
//   windowing_probe boxes       two message boxes, one line then four
//   windowing_probe window      show the window, print events until Esc
//   windowing_probe fullscreen  the same, covered by a 1024x768 back buffer
//   windowing_probe tick-error  once F is pressed, a Timer1 handler fails while
//                               the load event pumps
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/sdl/sdl_windowing.hpp"
#include "support/error.hpp"

namespace {

void say(const std::string& line) {
    std::cout << line << std::endl;  // endl: the script reads it at once
}

std::string num(float v) { return std::to_string(static_cast<long long>(v)); }

int usage() {
    std::cerr << "usage: windowing_probe app-path|boxes|window|fullscreen|tick-error" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    const std::string mode = argv[1];
    platform::sdl_windowing w;
    if (mode == "app-path") {
        say(w.app_path().string());
        return 0;
    }

    platform::window_events events;
    bool running = true;
    bool armed = false;  // tick-error: the F key arms the failing tick
    auto mouse = [](const char* what) {
        return [what](int16_t button, int16_t shift, float x, float y) {
            say(std::string(what) + " " + std::to_string(button) + " " + std::to_string(shift) + " " + num(x) + " " +
                num(y));
        };
    };
    events.mouse_down = mouse("down");
    events.mouse_move = mouse("move");
    events.mouse_up = mouse("up");
    events.key_down = [&](int16_t code, int16_t shift) {
        say("key " + std::to_string(code) + " " + std::to_string(shift));
        if (code == platform::key_escape) running = false;
        if (code == 'F') armed = true;
    };
    events.close_request = [&] {
        say("close");
        running = false;
    };

    if (mode == "boxes") {
        events.load = [&] {
            w.message_box("One line only", "Zarvo probe 1");
            say("box 1 closed");
            w.message_box("First line\r\nSecond line\r\nThird line\r\nFourth line", "Zarvo probe 2");
            say("box 2 closed");
            w.end_process(0);
        };
    } else if (mode == "window" || mode == "fullscreen") {
        events.load = [&] {
            w.show_window();
            if (mode == "fullscreen") w.cover_with_back_buffer(1024, 768);
            say("ready " + std::to_string(w.window_handle()));
            while (running) {
                w.pump_events();
                SDL_Delay(2);
            }
            w.unload_window();
            w.end_process(0);
        };
    } else if (mode == "tick-error") {
        events.timer1 = [&] {
            if (armed) throw support::error(support::errc::division_by_zero, "Division by zero");
        };
        events.load = [&] {
            w.show_window();
            say("ready " + std::to_string(w.window_handle()));
            for (;;) {
                w.pump_events();
                SDL_Delay(2);
            }
        };
    } else {
        return usage();
    }
    return w.run(platform::window_style{}, events);
}
