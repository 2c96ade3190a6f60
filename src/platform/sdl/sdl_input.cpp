/*
 * Turns SDL's keyboard, mouse, quit and window events into the game's own events. translate
 * chooses by the event's type and has the other functions turn SDL's key codes and button numbers
 * or masks into the game's values; what has no counterpart comes out as nullopt. Nothing is
 * remembered between calls, and the shift state is handed in with the event.
 */
#include "platform/sdl/sdl_input.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/event.hpp"
#include "platform/windowing.hpp"

namespace platform::sdl {
namespace {

// Keys whose SDL code and virtual-key code are not simply the same
// character.
constexpr std::pair<SDL_Keycode, int16_t> named_keys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},          {SDLK_RETURN, key_return}, {SDLK_KP_ENTER, key_return},
    {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},    {SDLK_ESCAPE, key_escape}, {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},    {SDLK_END, 35},            {SDLK_HOME, 36},
    {SDLK_LEFT, 37},         {SDLK_UP, 38},          {SDLK_RIGHT, 39},          {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},      {SDLK_DELETE, 46},         {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93}, {SDLK_KP_0, 96},           {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},         {SDLK_KP_3, 99},        {SDLK_KP_4, 100},          {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},        {SDLK_KP_7, 103},       {SDLK_KP_8, 104},          {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},    {SDLK_KP_MINUS, 109},      {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},   {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},  {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},          {SDLK_LALT, 18},
    {SDLK_RALT, 18},         {SDLK_SEMICOLON, 186},  {SDLK_EQUALS, 187},        {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},         {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},  {SDLK_RIGHTBRACKET, 221},  {SDLK_QUOTE, 222},
};

}  // namespace

// Letters, digits and F1 to F12 run in unbroken order in both numberings, so they are computed:
// SDLK_c gives 65 + 2 = 67, SDLK_F5 gives 112 + 4 = 116. Other keys are looked up in the table;
// one missing there, such as F13, gives nullopt.
std::optional<int16_t> virtual_key(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int16_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int16_t>(112 + (key - SDLK_F1));
    for (const auto& [sdl_key, code] : named_keys) {
        if (sdl_key == key) return code;
    }
    return std::nullopt;
}

// Each KMOD mask covers the left and the right key, so either one sets the flag. Caps Lock and Num
// Lock, also in SDL's mask, are left out.
int16_t shift_state(uint16_t sdl_mod) {
    int16_t state = 0;
    if (sdl_mod & KMOD_SHIFT) state |= shift_shift;
    if (sdl_mod & KMOD_CTRL) state |= shift_ctrl;
    if (sdl_mod & KMOD_ALT) state |= shift_alt;
    return state;
}

// Each button is tested once, so with left and right held the sum is button_left + button_right;
// with none held it is 0.
int16_t buttons_held(uint32_t sdl_mask) {
    int16_t value = 0;
    if (sdl_mask & SDL_BUTTON_LMASK) value += button_left;
    if (sdl_mask & SDL_BUTTON_RMASK) value += button_right;
    if (sdl_mask & SDL_BUTTON_MMASK) value += button_middle;
    return value;
}

// Takes a button's number, not a mask bit as buttons_held does: the right button is 3 here but 4
// in the mask.
std::optional<int16_t> button_changed(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return button_left;
        case SDL_BUTTON_RIGHT:
            return button_right;
        case SDL_BUTTON_MIDDLE:
            return button_middle;
        default:
            return std::nullopt;
    }
}

std::optional<event> translate(const SDL_Event& e, int16_t shift) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // The repeat flag is not looked at, so a key held down gives an event for each repeat;
            // releases fall to the default.
            if (const auto code = virtual_key(e.key.keysym.sym)) return key_down_event(*code, shift);
            return std::nullopt;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The mouse SDL makes of a finger: the fingers' own events
            // stand for it (touch_gestures.hpp).
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            if (const auto button = button_changed(e.button.button)) {
                const event_kind kind =
                    e.type == SDL_MOUSEBUTTONDOWN ? event_kind::mouse_down : event_kind::mouse_up;
                return pointer_event(kind, *button, shift, e.button.x, e.button.y);
            }
            return std::nullopt;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A move carries all the buttons held during it, where a press or release names only
            // the one that changed.
            return pointer_event(event_kind::mouse_move, buttons_held(e.motion.state), shift, e.motion.x,
                                 e.motion.y);
        case SDL_QUIT:
            return close_request_event();
        case SDL_WINDOWEVENT:
            // Closing SDL's last window normally brings SDL_QUIT as well, so one closing can give
            // two close requests.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return close_request_event();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
