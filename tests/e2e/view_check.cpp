// Checks screenshots of the running game against what the puzzle should
// show: for a camera position and a list of quarter turns, the colour every
// visible sticker must have, and which stickers pulse with the selected
// slice. The puzzle is modelled here on its own, as 27 cubies with six
// coloured sides each, moved by whole quarter turns; the screen position of
// each sticker comes from the game's camera placement and its projection.
//
//   view_check stickers SHOT.bmp AZIMUTH ELEVATION [TURN...]
//       every visible sticker shows the colour the turns put there; a turn
//       is a slice and a direction, as "0+" or "6-"
//   view_check pulse AZIMUTH ELEVATION SLICE SHOT.bmp...
//       from some shot on, for at least eight shots, the stickers of SLICE
//       change brightness and no other sticker does (no turns made)
//
// Answers 0 when the check holds, 1 when it does not (saying where), 2 on
// bad arguments or an unreadable picture.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "assets/parameters.hpp"
#include "common/matrix_point.hpp"
#include "d3d/d3dx8_math.hpp"
#include "input/camera.hpp"

namespace {

using vec = std::array<int, 3>;

// Sides in the order +x, -x, +y, -y, +z, -z; 6 is the dark inside.
constexpr int dark = 6;
const vec side_normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const char* const side_names[7] = {"red +x", "orange -x", "blue +y", "green -y", "white +z", "yellow -z", "dark"};
const assets::rgb8 side_colours[6] = {assets::cube::colour_plus_x,  assets::cube::colour_minus_x,
                                      assets::cube::colour_plus_y,  assets::cube::colour_minus_y,
                                      assets::cube::colour_plus_z,  assets::cube::colour_minus_z};

int side_of(const vec& n) {
    for (int s = 0; s < 6; ++s)
        if (side_normals[s] == n) return s;
    return -1;
}

// A 3x3 integer rotation, rows times column vectors.
using rot = std::array<vec, 3>;
constexpr rot identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

vec rotated(const rot& r, const vec& v) {
    vec out{};
    for (int i = 0; i < 3; ++i) out[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return out;
}
rot compose(const rot& a, const rot& b) {  // a after b
    rot out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return out;
}
vec unrotated(const rot& r, const vec& v) {
    vec out{};
    for (int i = 0; i < 3; ++i) out[i] = r[0][i] * v[0] + r[1][i] * v[1] + r[2][i] * v[2];
    return out;
}

// Positions: p = 9a + 3b + c at (2 - 2a, 2 - 2c, 2 - 2b), in units of 1
// here (the game's coordinates are twice these).
vec place_of(int p) { return {1 - p / 9, 1 - p % 3, 1 - (p / 3) % 3}; }
int position_at(const vec& v) { return 9 * (1 - v[0]) + 3 * (1 - v[2]) + (1 - v[1]); }

// What stands at each position: the cubie's first position and how it is
// turned from there.
struct cubie {
    int home;
    rot turned;
};

struct puzzle {
    std::array<cubie, 27> at;
    puzzle() {
        for (int p = 0; p < 27; ++p) at[p] = {p, identity};
    }

    // A quarter turn as ten steps of the slice make it: slices 0..2 by
    // -90 degrees about x per unit of direction, 3..5 by +90 about y, 6..8
    // by -90 about z.
    void turn(int slice, int direction) {
        const int axis = slice / 3;
        const int layer = 1 - slice % 3;
        const int quarter = (axis == 1 ? 1 : -1) * direction;  // +1: +90 degrees
        rot q{};
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        q[axis][axis] = 1;
        q[i][j] = -quarter;
        q[j][i] = quarter;
        std::array<cubie, 27> next = at;
        for (int p = 0; p < 27; ++p) {
            const vec v = place_of(p);
            if (v[axis] != layer) continue;
            next[position_at(rotated(q, v))] = {at[p].home, compose(q, at[p].turned)};
        }
        at = next;
    }

    // The colour of the face at position p whose outward normal is n.
    int colour(int p, const vec& n) const {
        const cubie& c = at[p];
        const vec home_normal = unrotated(c.turned, n);
        const vec home = place_of(c.home);
        const int s = side_of(home_normal);
        for (int k = 0; k < 3; ++k)
            if (home_normal[k] != 0 && home[k] == home_normal[k]) return s;
        return dark;
    }
};

// One sticker the camera sees: an outer face of a position.
struct sticker {
    int position;
    vec normal;
    std::array<SDL_Point, 5> points;  // centre first, then four towards the corners
};

struct camera_view {
    d3d::D3DMATRIX view_projection;
    d3d::D3DVECTOR eye;
};

camera_view camera_at(int azimuth, double elevation) {
    camera::camera_azimuth = static_cast<int16_t>(azimuth);
    camera::camera_elevation = elevation;
    camera::place_camera();
    const d3d::D3DVECTOR up{0, 0, 1};
    d3d::D3DMATRIX view, projection;
    d3d::D3DXMatrixLookAtLH(&view, &camera::eye_position, &camera::look_target, &up);
    d3d::D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
    return {d3d::multiply(view, projection), camera::eye_position};
}

SDL_Point on_screen(const camera_view& cam, double x, double y, double z) {
    const test_support::clip_point c = test_support::transform_point(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, cam.view_projection);
    return {static_cast<int>(std::lround((c.x / c.w + 1) * 512)), static_cast<int>(std::lround((1 - c.y / c.w) * 384))};
}

std::vector<sticker> visible_stickers(const camera_view& cam) {
    const double spacing = assets::cube::centre_spacing, half = assets::cube::cubie_side / 2;
    const double inward = 0.45;  // towards a corner, well inside the sticker
    std::vector<sticker> out;
    for (int p = 0; p < 27; ++p) {
        const vec v = place_of(p);
        for (const vec& n : side_normals) {
            const int k = n[0] ? 0 : n[1] ? 1 : 2;
            if (v[k] != n[k]) continue;  // not on the outside
            double c[3];
            for (int i = 0; i < 3; ++i) c[i] = v[i] * spacing + n[i] * half;
            const double eye[3] = {cam.eye.x, cam.eye.y, cam.eye.z};
            double facing = 0;
            for (int i = 0; i < 3; ++i) facing += n[i] * (eye[i] - c[i]);
            if (facing <= 0) continue;
            sticker s{p, n, {}};
            s.points[0] = on_screen(cam, c[0], c[1], c[2]);
            const int u = (k + 1) % 3, w = (k + 2) % 3;
            int idx = 1;
            for (int su : {-1, 1})
                for (int sw : {-1, 1}) {
                    double q[3] = {c[0], c[1], c[2]};
                    q[u] += su * inward;
                    q[w] += sw * inward;
                    s.points[static_cast<std::size_t>(idx++)] = on_screen(cam, q[0], q[1], q[2]);
                }
            out.push_back(s);
        }
    }
    return out;
}

struct picture {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};

    explicit picture(const std::string& path) {
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        if (!loaded) return;
        surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0));
        SDL_FreeSurface(loaded);
    }
    std::array<int, 3> at(SDL_Point p) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + p.y * surface->pitch;
        const uint32_t px = reinterpret_cast<const uint32_t*>(row)[p.x];
        return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255), static_cast<int>(px & 255)};
    }
};

// The side whose colour, at any brightness, is nearest; dark below a floor.
int classify(const std::array<int, 3>& rgb) {
    const int top = std::max({rgb[0], rgb[1], rgb[2]});
    if (top < 70) return dark;
    int best = dark;
    double best_distance = 1e9;
    for (int s = 0; s < 6; ++s) {
        const assets::rgb8 c = side_colours[s];
        const double ctop = std::max({c.r, c.g, c.b});
        const double d[3] = {rgb[0] / double(top) - c.r / ctop, rgb[1] / double(top) - c.g / ctop,
                             rgb[2] / double(top) - c.b / ctop};
        const double dist = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (dist < best_distance) best_distance = dist, best = s;
    }
    return best;
}

std::string describe(const sticker& s) {
    return "position " + std::to_string(s.position) + " side " + side_names[side_of(s.normal)];
}

int check_stickers(const std::string& shot, int azimuth, double elevation, const std::vector<std::string>& turns) {
    puzzle cube;
    for (const std::string& t : turns) {
        if (t.size() < 2 || t[0] < '0' || t[0] > '8' || (t[1] != '+' && t[1] != '-')) {
            std::cerr << "view_check: bad turn '" << t << "' (want a slice and + or -, as 0+)" << std::endl;
            return 2;
        }
        cube.turn(t[0] - '0', t[1] == '+' ? 1 : -1);
    }
    const picture pic(shot);
    if (!pic.surface) {
        std::cerr << "view_check: cannot read " << shot << ": " << SDL_GetError() << std::endl;
        return 2;
    }
    const std::vector<sticker> stickers = visible_stickers(camera_at(azimuth, elevation));
    int wrong = 0;
    for (const sticker& s : stickers) {
        const int expected = cube.colour(s.position, s.normal);
        for (const SDL_Point& p : s.points) {
            const auto rgb = pic.at(p);
            const int seen = classify(rgb);
            if (seen == expected) continue;
            ++wrong;
            std::cout << describe(s) << " at (" << p.x << ", " << p.y << "): expected " << side_names[expected]
                      << ", seen " << side_names[seen] << " (" << rgb[0] << ", " << rgb[1] << ", " << rgb[2] << ")"
                      << std::endl;
        }
    }
    std::cout << stickers.size() << " stickers, " << stickers.size() * 5 << " points, " << wrong << " wrong"
              << std::endl;
    return wrong == 0 ? 0 : 1;
}

// Whether, across these shots, the stickers of the slice change brightness
// and no other sticker does; says which do not when `report` is set.
bool pulses_alone(const std::vector<sticker>& stickers, const std::vector<picture>& pics, std::size_t first,
                  int slice, bool report) {
    const int axis = slice / 3, layer = 1 - slice % 3;
    bool holds = true;
    for (const sticker& s : stickers) {
        int lo = 255, hi = 0;
        for (std::size_t i = first; i < pics.size(); ++i) {
            const auto rgb = pics[i].at(s.points[0]);
            const int top = std::max({rgb[0], rgb[1], rgb[2]});
            lo = std::min(lo, top);
            hi = std::max(hi, top);
        }
        const bool selected = place_of(s.position)[static_cast<std::size_t>(axis)] == layer;
        // A highlight frame is at least 6% brighter than the plain look.
        if (selected ? hi - lo >= 10 : hi - lo <= 4) continue;
        holds = false;
        if (report)
            std::cout << describe(s) << (selected ? " should pulse" : " should stay steady") << ": brightness " << lo
                      << ".." << hi << std::endl;
    }
    return holds;
}

// The shots follow a change of selection that may not have reached the
// screen yet: the check holds from some shot on, for at least eight shots.
int check_pulse(int azimuth, double elevation, int slice, const std::vector<std::string>& shots) {
    constexpr std::size_t at_least = 8;
    std::vector<picture> pics;
    for (const std::string& s : shots) {
        pics.emplace_back(s);
        if (!pics.back().surface) {
            std::cerr << "view_check: cannot read " << s << ": " << SDL_GetError() << std::endl;
            return 2;
        }
    }
    const std::vector<sticker> stickers = visible_stickers(camera_at(azimuth, elevation));
    for (std::size_t first = 0; first + at_least <= pics.size(); ++first) {
        if (!pulses_alone(stickers, pics, first, slice, false)) continue;
        std::cout << "slice " << slice << " pulses alone from shot " << first + 1 << " of " << pics.size()
                  << std::endl;
        return 0;
    }
    if (pics.size() < at_least) {
        std::cout << "view_check: " << pics.size() << " shots, fewer than the " << at_least << " a pulse needs"
                  << std::endl;
        return 1;
    }
    pulses_alone(stickers, pics, pics.size() - at_least, slice, true);
    std::cout << "slice " << slice << " does not pulse alone over the last " << at_least << " of " << pics.size()
              << " shots" << std::endl;
    return 1;
}

int usage() {
    std::cerr << "usage: view_check stickers SHOT.bmp AZIMUTH ELEVATION [TURN...]\n"
                 "       view_check pulse AZIMUTH ELEVATION SLICE SHOT.bmp..."
              << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args[0] == "stickers")
            return check_stickers(args[1], std::stoi(args[2]), std::stod(args[3]),
                                  std::vector<std::string>(args.begin() + 4, args.end()));
        if (args.size() >= 5 && args[0] == "pulse")
            return check_pulse(std::stoi(args[1]), std::stod(args[2]), std::stoi(args[3]),
                               std::vector<std::string>(args.begin() + 4, args.end()));
    } catch (const std::exception& e) {
        std::cerr << "view_check: " << e.what() << std::endl;
        return 2;
    }
    return usage();
}
