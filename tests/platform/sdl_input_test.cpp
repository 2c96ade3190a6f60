// SDL's keys, modifiers and buttons in the game's values.
#include "platform/sdl/sdl_input.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windowing.hpp"

namespace {

using namespace platform::sdl;

// The loop variable is itself the expected sum, in the game's bits. For held 3, left and right are
// down: SDL's mask is 1 + 4 = 5 and the answer must be 3. Running from 0 to 7 covers each
// combination of the three buttons.
TEST(sdl_buttons, every_combination_held_sums_left_1_right_2_middle_4) {
    // SDL's mask bits are left 1, middle 2, right 4: not the game's order.
    for (int held = 0; held < 8; ++held) {
        const bool left = held & 1, right = held & 2, middle = held & 4;
        uint32_t mask = 0;
        if (left) mask |= SDL_BUTTON_LMASK;
        if (right) mask |= SDL_BUTTON_RMASK;
        if (middle) mask |= SDL_BUTTON_MMASK;
        SCOPED_TRACE("left " + std::to_string(left) + " right " + std::to_string(right) + " middle " +
                     std::to_string(middle));
        EXPECT_EQ(buttons_held(mask), held);
        EXPECT_EQ(buttons_held(mask | SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK), held);  // side buttons ignored
    }
}

// Here SDL passes a button's number, not a mask: left 1, middle 2, right 3. The side buttons have
// no value in the game and give an empty optional, not 0.
TEST(sdl_buttons, down_and_up_name_the_one_button_that_changed) {
    EXPECT_EQ(button_changed(SDL_BUTTON_LEFT), platform::button_left);
    EXPECT_EQ(button_changed(SDL_BUTTON_RIGHT), platform::button_right);
    EXPECT_EQ(button_changed(SDL_BUTTON_MIDDLE), platform::button_middle);
    EXPECT_EQ(button_changed(SDL_BUTTON_X1), std::nullopt);
    EXPECT_EQ(button_changed(SDL_BUTTON_X2), std::nullopt);
}

// SDL's letter keys are lower-case characters, so SDLK_a (97) must become 'A' (65). Keys that
// exist twice share a code: both Enter keys give 13.
TEST(sdl_keys, virtual_key_codes) {
    const std::vector<std::pair<SDL_Keycode, int16_t>> cases{
        {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 32},  {SDLK_a, 'A'},
        {SDLK_z, 'Z'},     {SDLK_0, '0'},     {SDLK_9, '9'},       {SDLK_F1, 112},    {SDLK_F12, 123},
        {SDLK_LEFT, 37},   {SDLK_UP, 38},     {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},   {SDLK_LSHIFT, 16},
        {SDLK_RCTRL, 17},  {SDLK_LALT, 18},   {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},     {SDLK_DELETE, 46},
        {SDLK_KP_0, 96},   {SDLK_KP_9, 105},  {SDLK_MINUS, 189},   {SDLK_QUOTE, 222}, {SDLK_PAGEDOWN, 34},
    };
    for (const auto& [sym, code] : cases) {
        // Names the key in a failure, where the bare code would say little.
        SCOPED_TRACE(SDL_GetKeyName(sym));
        EXPECT_EQ(virtual_key(sym), code);
    }
    // A key without a code gives an empty optional.
    EXPECT_EQ(virtual_key(SDLK_AUDIOPLAY), std::nullopt);
    EXPECT_EQ(virtual_key(SDLK_UNKNOWN), std::nullopt);
}

// Shift is 1, Ctrl 2 and Alt 4, whichever side is pressed, and they add up: all three give 7. The
// lock keys and the GUI key add nothing.
TEST(sdl_keys, shift_state_bits) {
    const std::vector<std::pair<uint16_t, int16_t>> cases{
        {KMOD_NONE, 0},        {KMOD_LSHIFT, 1},           {KMOD_RSHIFT, 1},
        {KMOD_LCTRL, 2},       {KMOD_RALT, 4},             {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 7},
        {KMOD_NUM | KMOD_CAPS, 0}, {KMOD_GUI, 0},
    };
    for (const auto& [mod, state] : cases) {
        SCOPED_TRACE(mod);
        EXPECT_EQ(shift_state(mod), state);
    }
}

}  // namespace
