#include <emscripten.h>

#include "support/browser_turn.hpp"

namespace support {
namespace {

// Milliseconds without a turn after which a pump hands the browser one.
constexpr double frame_time_ms = 16.0;

double last_turn_ms = 0;

// The browser's turn until it next paints: the frame just drawn is shown
// and the next one is drawn in the animation frame's callback, once per
// refresh of the screen. A hidden page has no animation frames, and the
// game waits here until it is shown again; outside a page (node) the
// runtime's own timer stands in. Once the page has ended the game (a lost
// WebGL context), it waits for ever: nothing is shown any more. The game
// is resumed as the runtime resumes it from a timer (a callback of its
// own, which hears the program's end), so this is one of ASYNCIFY's
// imports (cmake/web.cmake).
EM_JS(void, zarvo_await_animation_frame, (), {
    Asyncify.handleSleep((wakeUp) => Browser.safeRequestAnimationFrame(() => {
        if (!(typeof window !== "undefined" && window.zarvoPage && window.zarvoPage.state === "ended")) wakeUp();
    }));
});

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
