// Ten thousand rotation steps on the OpenGL device, in the real game on the
// real window: quarter turns of each slice family, both ways, ten steps a
// frame, as the drag makes them. After a warm-up, OpenGL holds exactly the
// objects it held (buffers, vertex arrays, textures, framebuffers,
// renderbuffers, programs and shaders, counted by OpenGL's own is-object
// queries) and the process's resident memory stays within 1 MB of where it
// was. Under AddressSanitizer, whose quarantine holds freed memory, only
// the objects are counted.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <map>
#include <string>

#include "common/system.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/backend.hpp"
#include "graphics/initialize.hpp"
#include "d3d/support.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "harness/harness_window.hpp"
#include "shell/zarvo.hpp"
#include "soak/sanitized.hpp"

namespace {

constexpr int steps_per_frame = 10;  // a quarter turn
constexpr int warm_up_steps = 1000;
constexpr int measured_steps = 10'000;

// Live objects of one kind: the names up to a little past the newest one
// OpenGL hands out now that it calls objects of that kind.
template <class Is, class Make, class Drop>
int live(Is is_object, Make make, Drop drop) {
    const GLuint newest = make();
    drop(newest);
    int count = 0;
    for (GLuint name = 1; name <= newest + 64; ++name) count += is_object(name) ? 1 : 0;
    return count;
}

std::map<std::string, int> live_gl_objects() {
    std::map<std::string, int> n;
    const auto gen = [](void (*g)(GLsizei, GLuint*)) {
        return [g] {
            GLuint name = 0;
            g(1, &name);
            return name;
        };
    };
    const auto del = [](void (*d)(GLsizei, const GLuint*)) { return [d](GLuint name) { d(1, &name); }; };
    n["buffers"] = live(glIsBuffer, gen(glGenBuffers), del(glDeleteBuffers));
    n["vertex arrays"] = live(glIsVertexArray, gen(glGenVertexArrays), del(glDeleteVertexArrays));
    n["textures"] = live(glIsTexture, gen(glGenTextures), del(glDeleteTextures));
    n["framebuffers"] = live(glIsFramebuffer, gen(glGenFramebuffers), del(glDeleteFramebuffers));
    n["renderbuffers"] = live(glIsRenderbuffer, gen(glGenRenderbuffers), del(glDeleteRenderbuffers));
    // Programs and shaders share their names.
    const auto make_program = [] { return glCreateProgram(); };
    const auto drop_program = [](GLuint name) { glDeleteProgram(name); };
    n["programs"] = live(glIsProgram, make_program, drop_program);
    n["shaders"] = live(glIsShader, make_program, drop_program);
    return n;
}

// One drag step of the selected slice in the direction asked.
void drag_step(int16_t sign) {
    const int16_t one = 1;
    flash_rotate::step_sign = sign;
    mouse::count_turn_step();
    const int16_t s = flash_rotate::selected_slice;
    if (s < 3) flash_rotate::rotate_slice_step(sign, one, one);
    else if (s < 6) flash_rotate::rotate_slice_step(one, sign, one);
    else flash_rotate::rotate_slice_step(one, one, sign);
}

// The game leaves its buffers and textures, and with them the OpenGL
// context, to the process's end, when its window is long gone; the driver
// then keeps what it made for the window. A test process goes on, so they
// go here, before the game's shutdown releases the device and the window.
void release_scene() {
    for (auto& b : initialize::cubie_buffers) b.reset();
    initialize::overlay_buffer.reset();
    initialize::frame_texture.reset();
    for (auto& t : initialize::cubie_textures) t.reset();
}

TEST(soak_on_screen, ten_thousand_rotation_steps_leave_no_opengl_objects_and_no_memory_behind) {
    if (!test_support::display_available()) GTEST_SKIP() << "no DISPLAY: the OpenGL device needs a display";

    harness::harness_window window;
    window.set_app_path(ZARVO_DATA_DIR);
    d3d::install_backend(harness::gl_backend_on(window));
    std::map<std::string, int> objects_before, objects_after;
    long rss_before = 0, rss_after = 0, rss_highest = 0;
    int steps = 0, turns = 0;
    std::string failure;
    window.on_frame([&](int64_t frame) {
        try {
            if (frame < 3) return;  // the first frames make what a frame needs
            if (steps == warm_up_steps) {
                objects_before = live_gl_objects();
                rss_before = rss_highest = test_support::resident_bytes();
            }
            if (steps > warm_up_steps) rss_highest = std::max(rss_highest, test_support::resident_bytes());
            if (steps == warm_up_steps + measured_steps) {
                objects_after = live_gl_objects();
                rss_after = test_support::resident_bytes();
                release_scene();
                Zarvo::running = 0;
                return;
            }
            // A quarter turn a frame: slices 0, 3 and 6 in turn, each way.
            flash_rotate::selected_slice = static_cast<int16_t>(3 * (turns % 3));
            flash_rotate::select_slice();
            const int16_t sign = (turns / 3) % 2 ? -1 : 1;
            for (int i = 0; i < steps_per_frame; ++i, ++steps) drag_step(sign);
            ++turns;
        } catch (const std::exception& e) {
            failure = e.what();
            Zarvo::running = 0;
        }
    });
    EXPECT_EQ(Zarvo::run(window), 0);
    d3d::install_backend(nullptr);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(steps, warm_up_steps + measured_steps);
    EXPECT_EQ(objects_after, objects_before);
    EXPECT_GE(objects_before["buffers"], 28);  // 27 cubies and the overlay, at least
    EXPECT_GE(objects_before["textures"], 6);  // the frame and the five cubie pictures
    std::cout << measured_steps << " steps after " << warm_up_steps << " of warm-up; OpenGL objects before and after:";
    for (const auto& [kind, count] : objects_before) std::cout << " " << kind << " " << count << "/" << objects_after[kind];
    std::cout << "; resident " << rss_before / 1024 << " KB before, " << rss_after / 1024 << " KB after, highest "
              << rss_highest / 1024 << " KB" << std::endl;
    if (ZARVO_SOAK_SANITIZED) return;  // ASan's quarantine keeps what was freed
    EXPECT_LE(rss_after - rss_before, 1 << 20);
    EXPECT_LE(rss_highest - rss_before, 1 << 20);
}

}  // namespace
