// Window handlers for tests that write what they receive into a trace, one
// line each: "key 27 1", "down 1 0 150 300", "move ...", "up ...", "tick",
// "close", "terminate". Hooks let a test act inside a key or tick handler.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/windowing.hpp"

namespace test_support {

class event_trace {
public:
    std::vector<std::string> lines;
    std::function<void(int16_t)> on_key;
    std::function<void()> on_tick;

    platform::window_events events() {
        platform::window_events e;
        e.key_down = [this](int16_t code, int16_t shift) {
            lines.push_back("key " + std::to_string(code) + " " + std::to_string(shift));
            if (on_key) on_key(code);
        };
        e.mouse_down = mouse("down");
        e.mouse_move = mouse("move");
        e.mouse_up = mouse("up");
        e.timer1 = [this] {
            lines.push_back("tick");
            if (on_tick) on_tick();
        };
        e.close_request = [this] { lines.push_back("close"); };
        e.terminate = [this] { lines.push_back("terminate"); };
        return e;
    }

private:
    static std::string fmt(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    std::function<void(int16_t, int16_t, float, float)> mouse(const char* what) {
        return [this, what](int16_t b, int16_t s, float x, float y) {
            lines.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " + fmt(x) +
                            " " + fmt(y));
        };
    }
};

}  // namespace test_support
