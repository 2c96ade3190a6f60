// Reading the generated data files back, independently of the game's own
// readers: a plain tokenizer for cube.dat and SDL for the pictures.
#pragma once

#include <SDL.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace data_files {

inline std::filesystem::path data_dir() { return ZARVO_DATA_DIR; }

// Every value of a free-format file (separated by commas, blanks or line
// breaks), as text.
inline std::vector<std::string> tokens(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> out;
    std::string current;
    for (const char ch : all.str()) {
        if (ch == ',' || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (!current.empty()) out.push_back(current), current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

template <typename Number>
Number parse(const std::string& text) {
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) throw std::runtime_error("not a number: " + text);
    return value;
}

struct vertex {
    double x, y, z;
    uint32_t argb;
};

// The 972 records of cube.dat; raises if a value is not a number or the
// count is not exactly 3,888.
inline std::vector<vertex> read_cube_file() {
    const auto values = tokens(data_dir() / "cube.dat");
    if (values.size() != 3888) throw std::runtime_error("cube.dat holds " + std::to_string(values.size()) + " values");
    std::vector<vertex> out;
    for (size_t i = 0; i < values.size(); i += 4) {
        const long long colour = parse<long long>(values[i + 3]);
        if (colour < INT32_MIN || colour > INT32_MAX) throw std::runtime_error("colour out of range: " + values[i + 3]);
        out.push_back({parse<double>(values[i]), parse<double>(values[i + 1]), parse<double>(values[i + 2]),
                       static_cast<uint32_t>(static_cast<int32_t>(colour))});
    }
    return out;
}

struct rgb {
    int r, g, b;
    bool operator==(const rgb&) const = default;
};

// A picture read with SDL, its texels as 8-bit RGB and alpha (255 for a
// picture without alpha).
struct picture {
    int width = 0, height = 0, bits_per_pixel = 0;
    std::vector<rgb> texels;
    std::vector<uint8_t> alphas;
    const rgb& at(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
    int alpha(int x, int y) const { return alphas[static_cast<size_t>(y) * width + x]; }
};

inline picture load_picture(const std::filesystem::path& file) {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(SDL_LoadBMP(file.string().c_str()),
                                                                          SDL_FreeSurface);
    if (!loaded) throw std::runtime_error(file.string() + ": " + SDL_GetError());
    // RGBA32 lays a texel out as red, green, blue, alpha in memory.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error(file.string() + ": " + SDL_GetError());
    picture p{rgba->w, rgba->h, loaded->format->BitsPerPixel, {}, {}};
    for (int y = 0; y < p.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < p.width; ++x) {
            p.texels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
            p.alphas.push_back(row[4 * x + 3]);
        }
    }
    return p;
}

}  // namespace data_files
