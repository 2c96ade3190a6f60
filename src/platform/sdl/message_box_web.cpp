#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/sdl/message_box.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace platform::sdl {
namespace {

// The page's own modal dialog (window.zarvoPage.showBox in zarvo-page.js):
// its title, its text and an OK button, closed by OK, Return or Esc. The
// game waits here for the dialog's promise; ASYNCIFY hands the browser
// control meanwhile, so the page goes on drawing and the game carries on
// when the player has closed it. Answers 0 once closed, 1 when the page has
// no dialog (the program runs outside the page).
EM_ASYNC_JS(int, show_page_box, (const char* title, const char* text), {
    if (typeof window === "undefined" || !window.zarvoPage || !window.zarvoPage.showBox) return 1;
    await window.zarvoPage.showBox(UTF8ToString(title), UTF8ToString(text));
    return 0;
});

}  // namespace

// The page breaks long lines itself; the lines are separated by "\n".
void show_box(const box_content& box) {
    const std::string body = join_lines(split_crlf(box.text));
    if (show_page_box(box.title.c_str(), body.c_str()) != 0)
        throw support::error(support::errc::invalid_argument, "cannot show the message box: the page has no dialog");
}

}  // namespace platform::sdl
