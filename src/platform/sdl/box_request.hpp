// What the game tells the Linux box program (zarvo-box) on its standard
// input: the box's caption, its text, the colours SDL's X11 box is to draw
// it with, and the video driver the game runs on. Each field ends with a
// NUL byte, which none of them holds.
#pragma once

#include <SDL.h>

#include <cstddef>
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

// The longest request a box program takes: a box's text is a few KB, and
// the game puts the whole request into the pipe before the program starts
// (a pipe holds 64 KiB).
inline constexpr std::size_t longest_request = 64 * 1024;

// The longest reply of the box program's the game keeps (a reply is one
// line saying why a box could not be shown).
inline constexpr std::size_t longest_reply = 1024;

// All that the descriptor gives until its end (the pipe's other end closed
// by every process that had it), the box program's request; none when it
// is more than `limit` bytes, found by reading no more than one byte past
// the limit.
std::optional<std::string> read_to_end(int fd, std::size_t limit);

// Adds to `into` what the descriptor (set not to block) holds now, without
// waiting for more: the game's side of the reply, which whatever the box
// program leaves behind may hold open for ever. What would make `into`
// longer than `limit` is read and thrown away.
void take_what_is_there(int fd, std::string& into, std::size_t limit);

// The text as standard error gets it from the box program: printable
// ASCII, every other byte (escape sequences, line breaks) a '?'.
std::string printable(std::string_view text);

// The name of the box program, beside the game's own file.
inline constexpr const char* box_program_name = "zarvo-box";

}  // namespace platform::sdl
