#include "pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "parameters.hpp"

namespace assets {
namespace {

// ---- cubie pictures ------------------------------------------------------

double cubie_tone(int frame, double u, double v) {
    namespace p = cubie_picture;
    const double n = p::size;
    // Distances from the middle: the picture depends on these only through
    // symmetric expressions, so it is the same under every turn and mirror.
    const double du = std::abs(u - 0.5), dv = std::abs(v - 0.5);
    const double half = (0.5 - p::sticker_inset - p::sticker_corner) * n;
    const double qx = du * n - half, qy = dv * n - half;
    const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
                     p::sticker_corner * n;  // texels, negative on the sticker

    const double level = p::sticker_level[frame];
    // Grain sampled in one eighth of the square, so that it mirrors exactly.
    const double grain = value_noise(std::min(du, dv) * n / p::grain_cell, std::max(du, dv) * n / p::grain_cell,
                                     p::grain_seed);
    const double dome = 1.0 - p::sticker_dome * (du * du + dv * dv) * 2.0;
    // A soft rounded edge: the last few texels of the sticker roll off.
    const double roll = 0.86 + 0.14 * smoothstep(0.0, 0.045 * n, -d);
    const double sticker = level * dome * roll * (1.0 + p::grain_amplitude * grain);

    // The plastic around the sticker, lit up near the sticker by a highlight.
    const double glow = p::rim_glow[frame] * level * std::exp(-std::max(d, 0.0) / (0.035 * n));
    const double body = p::body_level * (1.0 + 0.5 * p::grain_amplitude * grain) + glow;

    return body + (sticker - body) * std::clamp(0.5 - d, 0.0, 1.0);
}

// ---- shading of raised shapes ----------------------------------------------

// The light comes from the upper left, in front of the screen.
constexpr double light_x = -0.45, light_y = -0.62, light_z = 0.64;

point gradient(const shape& s, point p) {
    constexpr double e = 0.5;
    const double gx = s.distance({p.x + e, p.y}) - s.distance({p.x - e, p.y});
    const double gy = s.distance({p.x, p.y + e}) - s.distance({p.x, p.y - e});
    const double len = std::hypot(gx, gy);
    return len == 0 ? point{0, 0} : point{gx / len, gy / len};
}

// Paint for a shape raised like a rounded ridge of the given width: its
// edges slope away, lit on the side facing the light, with a glint.
auto raised(const shape& s, colour base, double width) {
    return [&s, base, width](point p, double d) {
        // The height rises as a quarter circle from the edge inwards: steep
        // at the edge, flat on top.
        const double rest = 1.0 - std::clamp(-d / width, 0.0, 1.0);
        const double slope = 1.6 * rest / std::sqrt(1.0 - rest * rest + 0.05);
        const point g = gradient(s, p);  // outward
        double nx = g.x * slope, ny = g.y * slope, nz = 1.0;
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= len, ny /= len, nz /= len;
        const double lambert = std::max(0.0, nx * light_x + ny * light_y + nz * light_z);
        // Glint: the half vector between the light and the viewer.
        const double hx = light_x, hy = light_y, hz = light_z + 1.0;
        const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double glint = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 40.0);
        return base * (0.35 + 0.85 * lambert) + colour{1, 1, 1} * (0.35 * glint);
    };
}

// The band of a shape between distances from and to (a ring around it).
shape band(const shape& s, double from, double to) {
    const double mid = (from + to) / 2, half = (to - from) / 2;
    return {[d = s.distance, mid, half](point p) { return std::abs(d(p) - mid) - half; }, s.left - to, s.top - to,
            s.right + to, s.bottom + to};
}

// ---- the cube emblem -------------------------------------------------------

// An upright cube seen from above a corner: white top, red on the left and
// green on the right, as the puzzle first shows itself.
void draw_emblem(canvas& c, point centre, double radius, colour plastic) {
    const double w = radius * std::cos(std::numbers::pi / 6), h = radius / 2;
    const point top{centre.x, centre.y - radius}, bottom{centre.x, centre.y + radius};
    const point upper_left{centre.x - w, centre.y - h}, upper_right{centre.x + w, centre.y - h};
    const point lower_left{centre.x - w, centre.y + h}, lower_right{centre.x + w, centre.y + h};

    c.shadow(moved(convex_polygon({top, upper_right, lower_right, bottom, lower_left, upper_left}), radius * 0.05,
                   radius * 0.08),
             radius * 0.12, 0.6);
    c.fill(offset(convex_polygon({top, upper_right, lower_right, bottom, lower_left, upper_left}), radius * 0.02),
           plastic);

    struct face {
        point origin, across, down;
        rgb8 colour;
        double light;
    };
    const std::array<face, 3> faces = {{
        {upper_left, {top.x - upper_left.x, top.y - upper_left.y}, {centre.x - upper_left.x, centre.y - upper_left.y},
         cube::colour_plus_z, 1.0},
        {upper_left, {centre.x - upper_left.x, centre.y - upper_left.y}, {0, 2 * h}, cube::colour_plus_x, 0.84},
        {centre, {upper_right.x - centre.x, upper_right.y - centre.y}, {0, 2 * h}, cube::colour_minus_y, 0.66},
    }};
    const double gap = 0.07, corner = radius * 0.025;
    for (const face& f : faces)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const auto at = [&](double a, double b) {
                    return point{f.origin.x + a / 3 * f.across.x + b / 3 * f.down.x,
                                 f.origin.y + a / 3 * f.across.y + b / 3 * f.down.y};
                };
                const double a0 = i + gap, a1 = i + 1 - gap, b0 = j + gap, b1 = j + 1 - gap;
                const shape sticker =
                    offset(convex_polygon({at(a0, b0), at(a1, b0), at(a1, b1), at(a0, b1)}), -corner);
                c.fill(offset(sticker, corner), to_colour(f.colour) * (0.84 * f.light));
            }
}

// ---- the title -------------------------------------------------------------

// The letters of the name as pen strokes in a unit box, y upwards.
struct glyph {
    std::vector<std::vector<point>> strokes;
    bool closed = false;
};

const std::array<glyph, 5>& title_glyphs() {
    static const std::array<glyph, 5> glyphs = {{
        {{{{0, 1}, {1, 1}, {0, 0}, {1, 0}}}},
        {{{{0, 0}, {0.5, 1}, {1, 0}}, {{0.24, 0.36}, {0.76, 0.36}}}},
        {{{{0, 0}, {0, 1}, {0.72, 1}, {1, 0.82}, {1, 0.68}, {0.72, 0.5}, {0, 0.5}}, {{0.56, 0.5}, {1, 0}}}},
        {{{{0, 1}, {0.5, 0}, {1, 1}}}},
        {{{{0.26, 0}, {0.74, 0}, {1, 0.26}, {1, 0.74}, {0.74, 1}, {0.26, 1}, {0, 0.74}, {0, 0.26}}}, true},
    }};
    return glyphs;
}

shape letter(const glyph& g, double left, double top) {
    namespace f = frame;
    const double r = f::letter_stroke / 2;
    std::vector<shape> strokes;
    for (const auto& line : g.strokes) {
        std::vector<point> pixels;
        for (const point p : line)
            pixels.push_back({left + r + p.x * (f::letter_width - 2 * r), top + r + (1 - p.y) * (f::letter_height - 2 * r)});
        strokes.push_back(stroke(pixels, f::letter_stroke, g.closed));
    }
    return unite(strokes);
}

// ---- the frame --------------------------------------------------------------

colour body_colour(point p) {
    namespace f = frame;
    // Lighter towards the top, a faint mottle, and a fine grain that breaks
    // up the banding of a 16-bit screen.
    const double light = 1.10 - 0.22 * p.y / f::height;
    const double mottle = 0.05 * value_noise(p.x / 90, p.y / 90, f::grain_seed + 1);
    const double grain = f::body_grain * value_noise(p.x / 1.3, p.y / 1.3, f::grain_seed);
    return to_colour(f::body) * (light + mottle + grain);
}

// A recessed plate: darker, shaded along its upper and left edges where the
// body overhangs it.
auto recessed(const shape& s, colour base) {
    return [&s, base](point p, double d) {
        const point g = gradient(s, p);
        const double facing = std::max(0.0, -(g.x * light_x + g.y * light_y) / std::hypot(light_x, light_y));
        const double shade = 1.0 - 0.55 * facing * (1.0 - smoothstep(0.0, 14.0, -d));
        const double grain = frame::body_grain * value_noise(p.x / 1.3, p.y / 1.3, frame::grain_seed + 2);
        return base * (shade * (1.0 + grain));
    };
}

void draw_bezel(canvas& c, const shape& opening) {
    const double w = frame::bezel_width;
    c.shadow(moved(offset(opening, w), 2, 3), 7, 0.45);
    const shape ring = band(opening, -1.0, w);
    c.fill(ring, raised(ring, to_colour(frame::brass), w / 2));
}

}  // namespace

canvas draw_cubie_picture(int frame) {
    const int n = cubie_picture::size;
    canvas c(n, n, {});
    c.paint_all([&](point p) {
        const double t = cubie_tone(frame, p.x / n, p.y / n);
        return colour{t, t, t};
    });
    return c;
}

canvas draw_frame_picture() {
    namespace f = frame;
    canvas c(f::width, f::height, {});
    c.paint_all(body_colour);

    const shape window = rounded_rect(f::window_left, f::window_top, f::window_right, f::window_bottom, f::window_corner);
    const shape panel = rounded_rect(f::panel_left, f::panel_top, f::panel_right, f::panel_bottom, f::panel_corner);

    c.fill(panel, recessed(panel, to_colour(f::panel)));
    draw_bezel(c, panel);
    draw_bezel(c, window);

    // The title, letter under letter, raised in brass with a cast shadow.
    const double left = (f::panel_left + f::panel_right - f::letter_width) / 2;
    for (size_t i = 0; i < title_glyphs().size(); ++i) {
        const shape l = letter(title_glyphs()[i], left, f::title_top + i * f::letter_pitch);
        c.shadow(moved(l, 3, 4), 5, 0.7);
        c.fill(l, raised(l, to_colour(f::brass), f::letter_bevel));
    }
    // A brass rule between the title and the emblem.
    const double rule_y = (f::title_top + 4 * f::letter_pitch + f::letter_height + f::emblem_centre_y - f::emblem_radius) / 2;
    const shape rule = stroke({{f::panel_left + 34.0, rule_y}, {f::panel_right - 34.0, rule_y}}, 3);
    c.fill(rule, raised(rule, to_colour(f::brass), 1.5));
    draw_emblem(c, {(f::panel_left + f::panel_right) / 2.0, f::emblem_centre_y}, f::emblem_radius,
                to_colour(f::panel) * 0.5);

    // The window: its edge fades to the black of the empty scene; inside it,
    // every texel is the key so the scene shows through.
    c.fill(window, colour{});
    const colour key = to_colour(f::key);
    for (int y = 0; y < f::height; ++y)
        for (int x = 0; x < f::width; ++x) {
            const bool inside = window.distance({x + 0.5, y + 0.5}) <= -0.5;
            colour& pixel = c.at(x, y);
            if (inside)
                pixel = key;
            else if (const rgb8 v = to_rgb8(pixel); v.r == f::key.r && v.g == f::key.g && v.b == f::key.b)
                pixel.b = (f::key.b - 1) / 255.0;  // only the window may be see-through
        }
    return c;
}

canvas draw_icon_picture(int size) {
    // The emblem alone on a see-through picture, a little above the middle
    // so that its shadow, cast down and to the right, fades out before the
    // picture's edge.
    canvas c = canvas::transparent(size, size);
    const double s = size;
    draw_emblem(c, {s / 2, s * icon::centre_y}, s * icon::radius, to_colour(frame::panel) * 0.5);
    return c;
}

}  // namespace assets
