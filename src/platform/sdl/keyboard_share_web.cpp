#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/keyboard_share.hpp"

namespace platform::sdl {
namespace {

// SDL listens for keys on the whole window and prevents the browser's own
// action for every key it knows, so that Ctrl+L, Ctrl+T, Ctrl+W, F5, F11 or
// Tab did nothing while the game ran. A listener of the window's added
// before SDL's (that is, before the main window is made) runs first: it
// lets through the keys the game reads and stops the others before SDL's
// handlers see them, so that the browser's default action is left as it
// is. The game's virtual-key codes are the DOM's keyCode numbers (Esc 27).
// Listeners further down (the page's dialog) run before the window's and
// are not touched.
EM_JS(void, keep_browser_keys, (const int16_t* keys, int count), {
    const read = new Set(Array.from(HEAP16.subarray(keys >> 1, (keys >> 1) + count)));
    if (!Module.zarvoKeysRead) {
        const filter = (e) => {
            if (!Module.zarvoKeysRead.has(e.keyCode)) e.stopImmediatePropagation();
        };
        for (const type of ["keydown", "keyup", "keypress"]) window.addEventListener(type, filter);
    }
    Module.zarvoKeysRead = read;
});

}  // namespace

void share_keyboard(const std::vector<int16_t>& keys_read) {
    keep_browser_keys(keys_read.data(), static_cast<int>(keys_read.size()));
}

}  // namespace platform::sdl
