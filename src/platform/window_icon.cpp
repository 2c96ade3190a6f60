#include "platform/window_icon.hpp"

#include <cmath>
#include <cstddef>

namespace platform {
namespace {

struct vec2 {
    double x, y;
};
struct rgb {
    uint8_t r, g, b;
};

// The cube's front corner sits at the picture's centre; from it run the
// edges to the upper right, the upper left and straight down.
constexpr vec2 centre{16.0, 16.5};
constexpr vec2 edge_right{13.0, -7.5};
constexpr vec2 edge_left{-13.0, -7.5};
constexpr vec2 edge_down{0.0, 15.0};

struct face {
    vec2 u, v;
    rgb colour;
};
constexpr face faces[] = {
    {edge_right, edge_left, {250, 204, 32}},  // top: yellow
    {edge_left, edge_down, {214, 46, 40}},    // left: red
    {edge_right, edge_down, {38, 96, 214}},   // right: blue
};
constexpr rgb groove{24, 24, 30};
constexpr double groove_half_width = 0.12;  // in tiles, each side of a tile edge

// Solves p = centre + s u + t v; answers false outside the face.
bool on_face(const face& f, vec2 p, double& s, double& t) {
    const double det = f.u.x * f.v.y - f.u.y * f.v.x;
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    s = (dx * f.v.y - dy * f.v.x) / det;
    t = (f.u.x * dy - f.u.y * dx) / det;
    return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
}

bool in_groove(double a) {
    const double tile = a * 3.0;
    return std::fabs(tile - std::round(tile)) < groove_half_width;
}

// Lighter towards the front corner, as if lit from the viewer.
rgb shade(rgb c, double s, double t) {
    const double k = 1.0 - 0.18 * (s + t) / 2.0;
    return {static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.g * k), static_cast<uint8_t>(c.b * k)};
}

}  // namespace

window_icon make_window_icon() {
    window_icon icon;
    for (int y = 0; y < icon_size; ++y) {
        for (int x = 0; x < icon_size; ++x) {
            const vec2 p{x + 0.5, y + 0.5};
            rgb c{icon.key_red, icon.key_green, icon.key_blue};
            for (const face& f : faces) {
                double s = 0.0, t = 0.0;
                if (on_face(f, p, s, t)) {
                    c = (in_groove(s) || in_groove(t)) ? groove : shade(f.colour, s, t);
                    break;
                }
            }
            uint8_t* px = &icon.rgb[static_cast<std::size_t>((y * icon_size + x) * 3)];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
        }
    }
    return icon;
}

}  // namespace platform
