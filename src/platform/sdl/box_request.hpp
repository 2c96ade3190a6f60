// What the game tells the Linux box program (zarvo-box) on its standard
// input: the box's caption, its text, the colours SDL's X11 box is to draw
// it with, and the video driver the game runs on. Each field ends with a
// NUL byte, which none of them holds.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

struct box_request {
    std::string title;
    std::string text;  // lines separated by CR LF
    SDL_MessageBoxColorScheme colours{};
    std::string driver;  // SDL's video driver by name; empty for SDL's choice
};

std::string box_request_bytes(const box_request& request);

// The request the bytes carry; none when they are not one.
std::optional<box_request> read_box_request(std::string_view bytes);

// All that the descriptor gives until its end (the pipe's other end closed
// by every process that had it): the request on the box program's side, its
// reply on the game's.
std::string read_to_end(int fd);

// The name of the box program, beside the game's own file.
inline constexpr const char* box_program_name = "zarvo-box";

}  // namespace platform::sdl
