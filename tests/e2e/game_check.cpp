// Checks screenshots of the real game against what its camera and its data
// say the screen must show. It stands the game up headless over the same
// data directory to get the loaded geometry, places the camera as the game
// does after the given orbit, projects with the game's own matrices, and
// compares pixels of the screenshot (binary PPM, 1024x768):
//
//   game_check scene DATA_DIR SHOT.ppm AZIMUTH_STEPS ELEVATION_STEPS
//       every outer face of the puzzle that faces the eye shows its side's
//       colour at its centre; the frame picture shows where it is opaque;
//       the background is black where the frame lets the scene through and
//       no cubie lies. The steps are the orbit made before the shot (right
//       drag: +1 azimuth step is +5 degrees, +1 elevation step +0.1).
//   game_check pulse DATA_DIR SHOT.ppm SHOT.ppm...
//       consecutive shots differ only on the cubies of slice 0, and at least
//       one pair differs.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/matrix_point.hpp"
#include "d3d/d3dx8_math.hpp"
#include "graphics/geometry_data.hpp"
#include "input/camera.hpp"
#include "model/flash_rotate.hpp"
#include "harness/headless_game.hpp"

namespace {

constexpr int width = 1024;
constexpr int height = 768;

struct rgb {
    int r, g, b;
};

struct image {
    std::vector<rgb> pixels;
    rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

[[noreturn]] void die(const std::string& what) {
    std::cerr << "game_check: " << what << std::endl;
    std::exit(2);
}

image read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (!in || magic != "P6" || w != width || h != height || max != 255)
        die(path + ": not a 1024x768 8-bit binary PPM (" + magic + " " + std::to_string(w) + "x" +
            std::to_string(h) + ")");
    image img;
    img.pixels.resize(static_cast<std::size_t>(w) * h);
    std::vector<unsigned char> bytes(img.pixels.size() * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) die(path + ": short PPM");
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return img;
}

image read_bmp(const std::string& path) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) die(path + ": " + SDL_GetError());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s || s->w != width || s->h != height) die(path + ": not a 1024x768 picture");
    image img;
    img.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < width; ++x) img.pixels[static_cast<std::size_t>(y) * width + x] = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
    SDL_FreeSurface(s);
    return img;
}

// The game's geometry, loaded by the game itself on the headless twins.
void load_geometry(const std::string& data_dir) {
    std::vector<geometry_data::cube_vertex> kept;
    {
        harness::headless_game game(data_dir);
        game.window().set_echo_reports(false);
        if (game.run_frames(1) != 0) die("the game did not load " + data_dir + ": " + game.error_output());
        for (int c = 0; c < 27; ++c)
            for (int v = 0; v < 36; ++v) kept.push_back(geometry_data::cube_vertices(v, c));
    }
    // The harness zeroed the state as it went; put the records back.
    for (int c = 0; c < 27; ++c)
        for (int v = 0; v < 36; ++v) geometry_data::cube_vertices(v, c) = kept[static_cast<std::size_t>(36 * c + v)];
}

struct screen_point {
    double x, y;
    bool in_front;
};

d3d::D3DMATRIX camera_matrix(int azimuth_steps, int elevation_steps) {
    camera::camera_azimuth = 310;
    camera::camera_elevation = 0.5;
    // The orbit's own steps and wrapping.
    for (int i = 0; i < std::abs(azimuth_steps); ++i) {
        camera::camera_azimuth = static_cast<int16_t>(camera::camera_azimuth + (azimuth_steps > 0 ? 5 : -5));
        if (camera::camera_azimuth > 360) camera::camera_azimuth = static_cast<int16_t>(camera::camera_azimuth - 360);
        if (camera::camera_azimuth < 0) camera::camera_azimuth = static_cast<int16_t>(camera::camera_azimuth + 360);
    }
    for (int i = 0; i < std::abs(elevation_steps); ++i) {
        camera::camera_elevation += 0.1 * (elevation_steps > 0 ? 1 : -1);
        if (camera::camera_elevation > 1.4) camera::camera_elevation = 1.4;
        if (camera::camera_elevation < -1.4) camera::camera_elevation = -1.4;
    }
    camera::place_camera();
    d3d::D3DMATRIX view, projection;
    const d3d::D3DVECTOR up{0, 0, 1};
    d3d::D3DXMatrixLookAtLH(&view, &camera::eye_position, &camera::look_target, &up);
    d3d::D3DXMatrixPerspectiveFovLH(&projection, 3.1415927f / 4.0f, 1.0f, 0.1f, 500.0f);
    return d3d::multiply(view, projection);
}

screen_point project(const d3d::D3DMATRIX& m, double x, double y, double z) {
    const auto q = test_support::transform_point({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, m);
    return {(q.x / q.w + 1.0) * width / 2.0, (1.0 - q.y / q.w) * height / 2.0, q.w > 0};
}

// Pixels covered by the projected triangles of these cubies, grown by
// `grow` pixels on every side.
std::vector<bool> cover(const d3d::D3DMATRIX& m, const std::vector<int>& cubies, int grow) {
    std::vector<bool> mask(static_cast<std::size_t>(width) * height, false);
    for (int c : cubies) {
        for (int t = 0; t < 12; ++t) {
            screen_point p[3];
            for (int k = 0; k < 3; ++k) {
                const auto& v = geometry_data::cube_vertices(3 * t + k, c);
                p[k] = project(m, v.x, v.y, v.z);
            }
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))) - grow);
            const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))) + grow);
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))) - grow);
            const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))) + grow);
            const double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    bool inside = false;
                    // Inside the triangle, or within `grow` of it: test the
                    // pixel and its neighbourhood's corners.
                    for (int dy = -grow; dy <= grow && !inside; dy += std::max(1, grow))
                        for (int dx = -grow; dx <= grow && !inside; dx += std::max(1, grow)) {
                            const double px = x + 0.5 + dx, py = y + 0.5 + dy;
                            double w[3];
                            for (int k = 0; k < 3; ++k) {
                                const auto& a = p[(k + 1) % 3];
                                const auto& b = p[(k + 2) % 3];
                                w[k] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) * (area < 0 ? -1 : 1);
                            }
                            inside = area != 0 && w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
                        }
                    if (inside) mask[static_cast<std::size_t>(y) * width + x] = true;
                }
            }
        }
    }
    return mask;
}

rgb colour_of(uint32_t argb) { return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255), static_cast<int>(argb & 255)}; }

// How far the pixel is from some brightness of the colour (sticker levels
// and texture grain scale it), relative to the colour's size.
double distance_to(rgb p, rgb c) {
    const double cc = c.r * c.r + c.g * c.g + c.b * c.b;
    double s = (p.r * c.r + p.g * c.g + p.b * c.b) / cc;
    s = std::clamp(s, 0.5, 1.2);
    const double dr = p.r - s * c.r, dg = p.g - s * c.g, db = p.b - s * c.b;
    return std::sqrt(dr * dr + dg * dg + db * db) / std::sqrt(cc);
}

std::string describe(rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

int check_scene(const std::string& data_dir, const std::string& shot_path, int az_steps, int el_steps) {
    load_geometry(data_dir);
    const image shot = read_ppm(shot_path);
    const image frame = read_bmp(data_dir + "/textures/frame.bmp");
    const d3d::D3DMATRIX m = camera_matrix(az_steps, el_steps);
    const auto& eye = camera::eye_position;
    int failures = 0;
    auto fail = [&](const std::string& what) {
        if (++failures <= 20) std::cerr << "game_check: " << what << std::endl;
    };

    // The side colours: the colours of the outer faces.
    std::vector<uint32_t> sides;
    struct face {
        double cx, cy, cz;
        uint32_t colour;
        int cubie;
    };
    std::vector<face> faces;
    for (int c = 0; c < 27; ++c) {
        double centre[3] = {0, 0, 0};
        for (int v = 0; v < 36; ++v) {
            const auto& r = geometry_data::cube_vertices(v, c);
            centre[0] += r.x / 36.0;
            centre[1] += r.y / 36.0;
            centre[2] += r.z / 36.0;
        }
        // Triangle pairs of one face share a plane; an outer face lies
        // further out than the cubie's centre on its axis, beyond 2.5.
        for (int t = 0; t < 12; ++t) {
            const auto& a = geometry_data::cube_vertices(3 * t, c);
            const auto& b = geometry_data::cube_vertices(3 * t + 1, c);
            const auto& d = geometry_data::cube_vertices(3 * t + 2, c);
            const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pd[3] = {d.x, d.y, d.z};
            for (int axis = 0; axis < 3; ++axis) {
                if (pa[axis] != pb[axis] || pa[axis] != pd[axis] || std::fabs(pa[axis]) < 2.5) continue;
                if ((pa[axis] > 0) != (centre[axis] > 0)) continue;
                double fc[3] = {centre[0], centre[1], centre[2]};
                fc[axis] = pa[axis];
                const double normal = pa[axis] > 0 ? 1 : -1;
                const double eye_side = (axis == 0 ? eye.x : axis == 1 ? eye.y : eye.z) - fc[axis];
                if (std::find(sides.begin(), sides.end(), a.diffuse) == sides.end()) sides.push_back(a.diffuse);
                if (eye_side * normal <= 0) continue;  // faces away
                bool known = false;
                for (const auto& f : faces) known |= f.cubie == c && f.cx == fc[0] && f.cy == fc[1] && f.cz == fc[2];
                if (!known) faces.push_back({fc[0], fc[1], fc[2], a.diffuse, c});
            }
        }
    }
    if (sides.size() != 6) fail("the data has " + std::to_string(sides.size()) + " side colours, not 6");

    int face_points = 0;
    std::vector<uint32_t> seen_sides;
    for (const auto& f : faces) {
        const screen_point p = project(m, f.cx, f.cy, f.cz);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!p.in_front || x < 0 || y < 0 || x >= width || y >= height) {
            fail("a face centre projects off the screen");
            continue;
        }
        const rgb got = shot.at(x, y);
        uint32_t best = 0;
        double best_distance = 1e9;
        for (uint32_t s : sides) {
            const double d = distance_to(got, colour_of(s));
            if (d < best_distance) best_distance = d, best = s;
        }
        ++face_points;
        if (best != f.colour || best_distance > 0.35)
            fail("cubie " + std::to_string(f.cubie) + "'s face at (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") shows " + describe(got) + ", expected a shade of " + describe(colour_of(f.colour)));
        else if (std::find(seen_sides.begin(), seen_sides.end(), best) == seen_sides.end())
            seen_sides.push_back(best);
    }

    // The frame, and the black background where the frame lets the scene
    // through and no cubie lies.
    std::vector<int> all(27);
    for (int c = 0; c < 27; ++c) all[c] = c;
    const auto puzzle = cover(m, all, 3);
    int frame_points = 0, background_points = 0;
    for (int y = 4; y < height; y += 8) {
        for (int x = 4; x < width; x += 8) {
            const rgb want = frame.at(x, y);
            const rgb got = shot.at(x, y);
            const bool see_through = want.r == 0 && want.g == 0 && want.b == 255;
            if (!see_through) {
                ++frame_points;
                // 5-6-5 colour: a step of 8 or 4, and the point sampled texel.
                if (std::abs(got.r - want.r) > 10 || std::abs(got.g - want.g) > 6 || std::abs(got.b - want.b) > 10)
                    fail("the frame at (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + describe(got) +
                         ", the picture has " + describe(want));
            } else if (!puzzle[static_cast<std::size_t>(y) * width + x]) {
                ++background_points;
                if (got.r > 8 || got.g > 8 || got.b > 8)
                    fail("the background at (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                         describe(got) + ", expected black");
            }
        }
    }
    std::cout << "scene: azimuth " << camera::camera_azimuth << ", elevation " << camera::camera_elevation
              << ": " << face_points << " face centres showing " << seen_sides.size() << " side colours, "
              << frame_points << " frame points, " << background_points << " background points, " << failures
              << " wrong" << std::endl;
    return failures == 0 && face_points > 0 ? 0 : 1;
}

int check_pulse(const std::string& data_dir, const std::vector<std::string>& shots) {
    load_geometry(data_dir);
    const d3d::D3DMATRIX m = camera_matrix(0, 0);
    std::vector<int> slice0;
    for (int c = 0; c < 9; ++c) slice0.push_back(c);  // slice 0 with the map at rest
    const auto mask = cover(m, slice0, 2);
    int pairs_differing = 0, outside = 0;
    image previous = read_ppm(shots[0]);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const image next = read_ppm(shots[i]);
        long inside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const rgb a = previous.at(x, y), b = next.at(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
                if (mask[static_cast<std::size_t>(y) * width + x]) {
                    ++inside;
                } else if (++outside <= 10) {
                    std::cerr << "game_check: shots " << i << " and " << i + 1 << " differ at (" << x << ", " << y
                              << "), outside slice 0" << std::endl;
                }
            }
        std::cout << "pulse: shots " << i << " and " << i + 1 << " differ in " << inside << " pixels of slice 0"
                  << std::endl;
        if (inside > 0) ++pairs_differing;
        previous = next;
    }
    std::cout << "pulse: " << outside << " differing pixels outside slice 0" << std::endl;
    return outside == 0 && pairs_differing > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "scene") return check_scene(args[1], args[2], std::stoi(args[3]), std::stoi(args[4]));
    if (args.size() >= 4 && args[0] == "pulse") return check_pulse(args[1], {args.begin() + 2, args.end()});
    std::cerr << "usage: game_check scene DATA_DIR SHOT.ppm AZIMUTH_STEPS ELEVATION_STEPS\n"
                 "       game_check pulse DATA_DIR SHOT.ppm SHOT.ppm..."
              << std::endl;
    return 2;
}
