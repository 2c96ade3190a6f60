#include <emscripten.h>

#include "support/browser_turn.hpp"

// Hands the browser its turn until its next animation frame
// (browser_turn_web.js).
extern "C" void zarvo_await_animation_frame();

namespace support {
namespace {

// Milliseconds without a turn after which a pump hands the browser one.
constexpr double frame_time_ms = 16.0;

double last_turn_ms = 0;

}  // namespace

void wait_for_next_frame() {
    zarvo_await_animation_frame();
    browser_turn_taken();
}

void browser_turn_taken() { last_turn_ms = emscripten_get_now(); }

void give_browser_turn_when_due() {
    if (emscripten_get_now() - last_turn_ms < frame_time_ms) return;
    emscripten_sleep(0);
    browser_turn_taken();
}

void note_frame_shown() {
    EM_ASM({
        if (typeof window !== "undefined" && window.zarvoPage) window.zarvoPage.frames++;
    });
}

}  // namespace support
