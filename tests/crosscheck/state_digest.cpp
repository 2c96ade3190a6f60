/*
 * Turns one game's state into labelled lines of text, folding the bulky parts, the vertices and
 * the message boxes, into 64-bit digests. Floating-point values pass through bits_of, while counts
 * and flags are streamed as plain numbers. The model, camera, matrix and mouse values are read
 * from globals, and the window, device and frame count from the game passed in, so the text
 * describes that game only while the globals still hold its state.
 */
#include "common/bits.hpp"
#include "crosscheck/state_digest.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "d3d/d3d8.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "harness/headless_game.hpp"
#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "shell/zarvo.hpp"

namespace crosscheck {

void digest::add(std::string_view bytes) {
    for (const char c : bytes) {
        // A plain char may be signed, and a byte such as 0xE9 would then extend to 64 bits and
        // flip the upper 56 as well; the cast keeps the digest the same on either kind of
        // compiler.
        value_ ^= static_cast<unsigned char>(c);
        value_ *= 0x100000001b3ull;
    }
}

// Takes the low byte first whatever the machine's byte order: 0x11223344 goes in as 44, 33, 22,
// 11.
void digest::add_word(uint32_t word) {
    for (int k = 0; k < 4; ++k) {
        value_ ^= (word >> (8 * k)) & 0xFFu;
        value_ *= 0x100000001b3ull;
    }
}

// Fills from the right and keeps only the low digits: hex(0x1f, 4) gives "001f" and hex(0x12345,
// 4) gives "2345". digits must not be negative.
std::string hex(uint64_t value, int digits) {
    static constexpr char figures[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int k = digits - 1; k >= 0; --k, value >>= 4) out[static_cast<std::size_t>(k)] = figures[value & 0xF];
    return out;
}

// 1.0f gives "3f800000". Zero and minus zero, equal under ==, come out as different text.
std::string bits_of(float f) { return hex(zarvo_test::bit_cast<uint32_t>(f), 8); }
std::string bits_of(double d) { return hex(zarvo_test::bit_cast<uint64_t>(d), 16); }

namespace {

std::string vector_bits(const d3d::D3DVECTOR& v) { return bits_of(v.x) + " " + bits_of(v.y) + " " + bits_of(v.z); }

std::string matrix_bits(const d3d::D3DMATRIX& m) {
    std::string out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out += (out.empty() ? "" : " ") + bits_of(m.m[r][c]);
    return out;
}

uint32_t vertex_word(int v, int c, int k) {
    const auto& r = geometry_data::cube_vertices(v, c);
    return zarvo_test::bit_cast<uint32_t>(k == 0 ? r.x : k == 1 ? r.y : r.z);
}

}  // namespace

uint64_t vertex_digest() {
    digest d;
    // The digest depends on this order, which is also the order of the raw lines in state_text.
    for (int c = 0; c < geometry_data::cubie_count; ++c)
        for (int v = 0; v < geometry_data::vertices_per_cubie; ++v)
            for (int k = 0; k < 3; ++k) d.add_word(vertex_word(v, c, k));
    return d.value();
}

std::string state_text(harness::headless_game& game, bool raw_vertices) {
    std::ostringstream out;
    out << "map";
    for (int p = 0; p < 27; ++p) out << ' ' << int{flash_rotate::position_map[p]};
    out << "\nslice " << flash_rotate::selected_slice << " cubies";
    for (int i = 0; i < 10; ++i) out << ' ' << int{flash_rotate::slice_cubies[i]};
    out << " angles " << bits_of(flash_rotate::step_angle_x) << ' ' << bits_of(flash_rotate::step_angle_y) << ' '
        << bits_of(flash_rotate::step_angle_z) << " turn " << flash_rotate::turn_steps << ' '
        << flash_rotate::turn_direction << ' ' << flash_rotate::step_sign << '\n';
    out << "camera " << camera::camera_azimuth << ' ' << bits_of(camera::camera_elevation) << " eye "
        << vector_bits(camera::eye_position) << " target " << vector_bits(camera::look_target) << '\n';
    out << "view " << matrix_bits(initialize::view_matrix) << '\n';
    out << "projection " << matrix_bits(initialize::projection_matrix) << '\n';
    out << "window flash " << int{Zarvo::flash_frame} << ' ' << bits_of(Zarvo::flash_step) << " running "
        << Zarvo::running << " answered " << Zarvo::setup_answered << '\n';
    out << "mouse last " << bits_of(mouse::last_mouse_x) << ' ' << bits_of(mouse::last_mouse_y) << " held "
        << mouse::state.value.held_events.size() << " snapping " << mouse::blocks::snap_in_progress << '\n';

    auto& window = game.window();
    digest boxes;
    // The line breaks mark where each string ends, so title "ab" with text "c" differs from "a"
    // with "bc".
    for (const auto& box : window.message_boxes()) boxes.add(box.title + '\n' + box.text + '\n');
    out << "pumps " << window.pump_count() << " clock " << window.now_ms() << " boxes "
        << window.message_boxes().size() << ' ' << hex(boxes.value(), 16) << " frames " << game.frames() << '\n';
    auto& rec = game.device();
    out << "device live vb " << rec.live_buffers() << " tex " << rec.live_textures() << " dev " << rec.live_devices();
    // The device is asked for its counts only while one is live; after that the line is simply
    // shorter.
    if (rec.live_devices() > 0) {
        const auto& dev = rec.device();
        out << " draws " << dev.draws() << " primitives " << dev.primitives() << " clears " << dev.clears()
            << " presents " << dev.presents();
    }
    out << " newest buffer " << (initialize::cubie_buffers[0] ? rec.name_of(initialize::cubie_buffers[0]) : "none")
        << '\n';
    out << "vertices " << hex(vertex_digest(), 16) << '\n';
    if (raw_vertices) {
        for (int c = 0; c < geometry_data::cubie_count; ++c) {
            out << "cubie " << c;
            for (int v = 0; v < geometry_data::vertices_per_cubie; ++v)
                for (int k = 0; k < 3; ++k) out << ' ' << hex(vertex_word(v, c, k), 8);
            out << '\n';
        }
    }
    return out.str();
}

}  // namespace crosscheck
