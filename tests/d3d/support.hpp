// Helpers shared by the 3D layer's tests: a temporary folder, small BMP
// pictures written with SDL, and a stand-in window that records the
// device's request to cover the screen.
//
// Tests that look at the screen or take it over (screen shots, full screen)
// belong to a suite named *_on_screen: tests/CMakeLists.txt runs those with
// RUN_SERIAL, alone on the display that `make test` gives ctest.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/temp_dir.hpp"
#include "d3d/backend.hpp"
#include "support/error.hpp"

namespace test_support {

// Runs the call and answers the number of the error it raised (0 for none).
template <class F>
int32_t error_of(F&& call) {
    try {
        call();
    } catch (const support::error& e) {
        return e.number();
    }
    return 0;
}

// Writes a width x height picture whose texel (x, y) is argb(x, y), held in
// the SDL format given before saving: BGR24 saves a 24-bit BMP, ARGB8888 a
// 32-bit BMP with alpha, INDEX8 an 8-bit BMP (palette from the colours met).
inline std::string write_bmp(const std::string& path, int width, int height,
                             const std::function<uint32_t(int, int)>& argb,
                             uint32_t sdl_format = SDL_PIXELFORMAT_BGR24) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = argb(x, y);
    SDL_Surface* saved = s;
    if (sdl_format == SDL_PIXELFORMAT_INDEX8) {
        saved = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
        std::vector<SDL_Color> colours;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t c = argb(x, y);
                const SDL_Color sc{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
                size_t i = 0;
                while (i < colours.size() && (colours[i].r != sc.r || colours[i].g != sc.g || colours[i].b != sc.b))
                    ++i;
                if (i == colours.size()) colours.push_back(sc);
                static_cast<uint8_t*>(saved->pixels)[y * saved->pitch + x] = static_cast<uint8_t>(i);
            }
        SDL_SetPaletteColors(saved->format->palette, colours.data(), 0, static_cast<int>(colours.size()));
    } else if (sdl_format != SDL_PIXELFORMAT_ARGB8888) {
        saved = SDL_ConvertSurfaceFormat(s, sdl_format, 0);
    }
    if (!saved || SDL_SaveBMP(saved, path.c_str()) != 0) throw std::runtime_error(SDL_GetError());
    if (saved != s) SDL_FreeSurface(saved);
    SDL_FreeSurface(s);
    return path;
}

inline std::vector<char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_bytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void put_u32(std::vector<char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// The window a device is made on, standing in for the windowing layer: its
// handle, and the window-cover step the backend is handed, which records the
// request (and makes a real SDL window full screen on the desktop).
class stand_in_window {
public:
    explicit stand_in_window(SDL_Window* window = nullptr) : window_(window) {}
    uint32_t window_handle() const { return window_ ? SDL_GetWindowID(window_) : 7; }
    d3d::cover_window cover_step() {
        return [this](int width, int height) {
            covers.push_back({width, height});
            if (window_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        };
    }

    struct cover {
        int width, height;
    };
    std::vector<cover> covers;

private:
    SDL_Window* window_;
};

}  // namespace test_support
