#include "platform/sdl/keyboard_share.hpp"

namespace platform::sdl {

// The game's window has the keyboard to itself while it has the focus.
void share_keyboard(const std::vector<int16_t>&) {}

}  // namespace platform::sdl
