#include "shell/zarvo.hpp"

#include <exception>
#include <iostream>
#include <string>

#include "d3d/d3dx8_math.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "shell/failure_words.hpp"
#include "support/convert.hpp"
#include "support/error.hpp"
#include "support/lasting.hpp"

namespace Zarvo {

support::lasting<module_state> state;

const char* const help_title = "Zarvo";
const char* const help_text =
    "Move the mouse to control the selected side    \r\n"
    "Use left-click to rotate the selected side\r\n"
    "Use Right-click to rotate Zarvo\r\n"
    "Press Esc to exit";

namespace {

using platform::host;

// Exit statuses of the process.
constexpr int status_ended_by_player = 0;
constexpr int status_setup_failed = 1;

void draw_frame() {
    using namespace initialize;
    using camera::eye_position;
    using camera::look_target;
    auto& d = *device;
    const d3d::D3DVECTOR up = make_vector(0, 0, 1);
    d3d::D3DXMatrixLookAtLH(&view_matrix, &eye_position, &look_target, &up);
    d.SetTransform(d3d::D3DTS_VIEW, view_matrix);
    d.Clear(0, nullptr, d3d::D3DCLEAR_TARGET | d3d::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    d.BeginScene();

    // Every cubie with the plain texture...
    d.SetVertexShader(geometry_data::cube_vertex_format);
    d.SetTexture(0, cubie_textures[0]);
    for (int i = 0; i < geometry_data::cubie_count; ++i) {
        d.SetStreamSource(0, cubie_buffers[i], sizeof(geometry_data::cube_vertex));
        d.DrawPrimitive(d3d::D3DPT_TRIANGLELIST, 0, 12);
    }
    // ...then the selected slice again, at the same depth, with the
    // highlight frame of the moment.
    d.SetTexture(0, cubie_textures[flash_frame]);
    for (int j = 0; j <= 8; ++j) {
        const uint8_t c = flash_rotate::slice_cubies[j];
        d.SetStreamSource(0, cubie_buffers[c], sizeof(geometry_data::cube_vertex));
        d.DrawPrimitive(d3d::D3DPT_TRIANGLELIST, 0, 12);
    }

    // The framing picture over the whole screen, blended by its alpha. The
    // blend states stay on for the cubies of later frames; their textures
    // are opaque.
    d.SetVertexShader(geometry_data::screen_vertex_format);
    d.SetRenderState(d3d::D3DRS_SRCBLEND, d3d::D3DBLEND_SRCALPHA);
    d.SetRenderState(d3d::D3DRS_DESTBLEND, d3d::D3DBLEND_INVSRCALPHA);
    d.SetRenderState(d3d::D3DRS_ALPHABLENDENABLE, 0xFFFFFFFFu);
    d.SetTexture(0, frame_texture);
    d.SetStreamSource(0, overlay_buffer, sizeof(geometry_data::screen_vertex));
    d.DrawPrimitive(d3d::D3DPT_TRIANGLESTRIP, 0, 2);
    d.EndScene();
    d.Present(nullptr, nullptr, 0, nullptr);
}

// Runs one shutdown step; a step that fails is passed over.
template <typename Step>
void try_step(Step&& step) {
    try {
        step();
    } catch (const support::error&) {
    } catch (const std::exception&) {
    }
}

// Releases the device and the objects it came from, closes the window,
// shows `farewell` (when there is one) in a box of its own and waits for
// the player to close it, then ends the process with the given status. A
// box that cannot be shown ends the process all the same.
void shut_down(int status, const std::string& farewell = {}) {
    try_step([] { initialize::device.reset(); });
    try_step([] { initialize::direct3d_object.reset(); });
    try_step([] { initialize::dx_root.reset(); });
    try_step([] { host().unload_window(); });
    try_step([] { host().show_cursor(true); });
    if (!farewell.empty()) try_step([&] { host().message_box(farewell, help_title); });
    host().end_process(status);
}

}  // namespace

void load() {
    host().message_box(help_text, help_title);
    host().show_cursor(true);

    flash_rotate::turn_steps = 0;
    flash_step = 1.0f;
    flash_rotate::selected_slice = 0;
    camera::camera_elevation = 0.5;
    camera::camera_azimuth = 310;
    camera::place_camera();

    host().show_window();
    // An Esc handled while the geometry loads is lost here.
    running = initialize::init_direct3d() ? -1 : 0;
    setup_answered = true;
    flash_rotate::select_slice();
    if (running == 0) {
        // Set-up failed: say why on standard error, then the usual shutdown,
        // which shows a box for a player who started the game from the
        // desktop and sees no standard error: what is wrong and what to do,
        // then the same line.
        const std::string why = "zarvo: cannot start: " + initialize::setup_failure;
        std::cerr << why << std::endl;
        shut_down(status_setup_failed, failure_box_text(initialize::setup_failure_kind, why));
        return;
    }

    // The world transform stays the identity: cubies move by rewriting
    // their vertices.
    d3d::D3DMATRIX world;
    d3d::D3DXMatrixIdentity(&world);
    initialize::device->SetTransform(d3d::D3DTS_WORLD, world);
    initialize::device->SetVertexShader(geometry_data::cube_vertex_format);

    while (running != 0) {
        draw_frame();
        host().pump_events();
    }
    shut_down(status_ended_by_player);
}

void key_down(int16_t key_code, int16_t /*shift*/) {
    if (key_code == platform::key_escape) running = 0;
}

// The desktop closing the window ends the game as Esc does.
void close_request() { running = 0; }

void mouse_down(int16_t button, int16_t shift, float x, float y) {
    if (setup_answered) mouse::mouse_down_event(button, shift, x, y);
}

void mouse_move(int16_t button, int16_t shift, float x, float y) {
    if (setup_answered) mouse::mouse_move_event(button, shift, x, y);
}

void mouse_up(int16_t button, int16_t shift, float x, float y) {
    if (setup_answered) mouse::mouse_up_event(button, shift, x, y);
}

void timer1_tick() {
    // The sum of two small whole numbers is exact; the store rounds halves
    // to even and raises outside 0..255. The direction turns on the tick
    // that reaches an end.
    const float sum = static_cast<float>(flash_frame) + flash_step;
    flash_frame = support::to_uint8(sum);
    if (flash_frame == 4 || flash_frame == 0) flash_step = -flash_step;
}

void terminate() { host().show_cursor(true); }

platform::window_style window_style() { return platform::window_style{}; }

platform::window_events events() {
    platform::window_events e;
    e.load = load;
    e.key_down = key_down;
    e.keys_read = {platform::key_escape};
    e.mouse_down = mouse_down;
    e.mouse_move = mouse_move;
    e.mouse_up = mouse_up;
    e.terminate = terminate;
    e.timer1 = timer1_tick;
    e.close_request = close_request;
    return e;
}

int run(platform::windowing& layer) { return layer.run(window_style(), events()); }

void reset_module_state() { state.value = {}; }

}  // namespace Zarvo
