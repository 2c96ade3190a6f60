// The whole game on the twins, from the help box to the shutdown: what the
// player is told, the starting state and camera, the device set-up and a
// frame call by call, and how the loop ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "common/bits.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "model/flash_rotate.hpp"
#include "session.hpp"
#include "shell/zarvo.hpp"

namespace {

using namespace session;

// Plays the whole game on a recording device and a headless window, then compares what they
// logged, and the modules' state, with exact expectations. A test queues input or installs a hook
// first, because run and run_frames return after the game has ended; the hooks act in between,
// on_pump while messages are handled, also during set-up, and on_frame once per frame. The game's
// state lives in the modules' namespaces and not in the fixture, so tests can read and write it
// directly. The tests after the fixture's cover the window's style, the terminate handler and an
// error raised while loading.
class Game : public ::testing::Test {
protected:
    // Declared before the game, which takes its path: members are built in this order and
    // destroyed in reverse, so the scene folder outlasts the game that reads from it.
    harness::scene_dir data{generated_data()};
    harness::headless_game game{data.path()};
    std::string texture_path(const std::string& name) const { return (data.path() / "textures" / name).string(); }
    // Looks the buffer up when called, so it gives a useful name only after set-up has filled
    // cubie_buffers.
    std::string name_of_buffer(int c) { return game.device().name_of(initialize::cubie_buffers[c]); }
};

TEST_F(Game, ShowsTheHelpBoxShowsTheCursorAndEndsQuietly) {
    EXPECT_EQ(game.run_frames(1), 0);
    const auto& boxes = game.window().message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Zarvo");
    EXPECT_EQ(boxes[0].text,
              "Move the mouse to control the selected side    \r\n"
              "Use left-click to rotate the selected side\r\n"
              "Use Right-click to rotate Zarvo\r\n"
              "Press Esc to exit");
    EXPECT_FALSE(boxes[0].report);
    // Once after the help box, once at shutdown; the terminate handler does
    // not run after the process has ended.
    EXPECT_EQ(game.window().cursor_calls(), (std::vector<bool>{true, true}));
    // The whole log is compared, so an extra window call fails the test as surely as a lost or
    // reordered one. The help box comes before the window is shown and covers the screen.
    EXPECT_EQ(game.window().log(),
              (std::vector<std::string>{"create_window Zarvo 425x323", "message_box Zarvo", "show_cursor 1",
                                        "show_window", "cover 1024x768", "unload_window", "show_cursor 2",
                                        "end_process 0"}));
    EXPECT_EQ(game.error_output(), "");
}

TEST_F(Game, StartsFromTheStartingValuesWhateverTheStateHeld) {
    // Written before the run and different from the starting values, so each of these passes below
    // only if start-up stores its own value.
    flash_rotate::turn_steps = 7;
    flash_rotate::selected_slice = 6;
    Zarvo::flash_step = -1.0f;
    camera::camera_elevation = -1.2;
    camera::camera_azimuth = 45;
    bool seen = false;
    game.on_frame([&](int64_t frame) {
        // Frame 1 is the earliest look at the state from this hook; the flag set next proves that
        // the checks inside really ran.
        if (frame != 1) return;
        seen = true;
        EXPECT_EQ(flash_rotate::turn_steps, 0);
        EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(Zarvo::flash_step), zarvo_test::bit_cast<uint32_t>(1.0f));
        EXPECT_EQ(flash_rotate::selected_slice, 0);
        // Slice 0 is cubies 0 to 8 at the start, so its last entry is 8.
        EXPECT_EQ(flash_rotate::slice_cubies[8], 8);
        EXPECT_EQ(zarvo_test::bit_cast<uint64_t>(camera::camera_elevation), zarvo_test::bit_cast<uint64_t>(0.5));
        EXPECT_EQ(camera::camera_azimuth, 310);
        EXPECT_EQ(Zarvo::flash_frame, 0);
    });
    EXPECT_EQ(game.run_frames(1), 0);
    EXPECT_TRUE(seen);
}

TEST_F(Game, PlacesTheCameraToTheBitOfItsFormulas) {
    EXPECT_EQ(game.run_frames(1), 0);
    // pi as a float, the angles' product and quotient held as floats, the
    // trigonometry and its products in doubles, each coordinate stored as a
    // float.
    const float pi = zarvo_test::bit_cast<float>(0x40490FDBu);
    // 310 degrees is the starting azimuth, about 5.4105 radians. The cast rounds the product to a
    // float before the division; dividing first or working in doubles could change the last bit.
    const float a = static_cast<float>(310.0f * pi) / 180.0f;
    // 400 is 310 + 90, the quarter turn between eye and target. It equals 40 degrees, so the
    // target is -2 * (cos 40, sin 40), about (-1.532, -1.286).
    const float b = static_cast<float>(400.0f * pi) / 180.0f;
    const double e = 0.5;
    const float eye[3] = {static_cast<float>(25.0 * std::cos(e) * std::cos(double{a})),
                          static_cast<float>(25.0 * std::cos(e) * std::sin(double{a})),
                          static_cast<float>(25.0 * std::sin(e))};
    const float target[3] = {static_cast<float>(-2.0 * std::cos(double{b})),
                             static_cast<float>(-2.0 * std::sin(double{b})), 0.0f};
    const auto& p = camera::eye_position;
    const auto& t = camera::look_target;
    // Bits are compared because == would let -0 pass for 0, which matters for the target's z: it
    // must be exactly +0.
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(p.x), zarvo_test::bit_cast<uint32_t>(eye[0]));
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(p.y), zarvo_test::bit_cast<uint32_t>(eye[1]));
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(p.z), zarvo_test::bit_cast<uint32_t>(eye[2]));
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(t.x), zarvo_test::bit_cast<uint32_t>(target[0]));
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(t.y), zarvo_test::bit_cast<uint32_t>(target[1]));
    EXPECT_EQ(zarvo_test::bit_cast<uint32_t>(t.z), zarvo_test::bit_cast<uint32_t>(target[2]));
    // Written-out decimals check the formulas above as well: 25 * cos(0.5) is about 21.940, times
    // cos 310 degrees (0.6428) gives 14.102. A mistake shared by the test's formula and the game's
    // would show here.
    EXPECT_NEAR(p.x, 14.102, 5e-4);
    EXPECT_NEAR(p.y, -16.807, 5e-4);
    EXPECT_NEAR(p.z, 11.986, 5e-4);
    EXPECT_NEAR(t.x, -1.532, 5e-4);
    EXPECT_NEAR(t.y, -1.286, 5e-4);
    // The target is a quarter turn behind the eye, 2 from the origin.
    EXPECT_NEAR(p.x * t.x + p.y * t.y, 0.0, 1e-4);
    EXPECT_NEAR(std::hypot(t.x, t.y), 2.0, 1e-6);
}

TEST_F(Game, SetsUpTheDeviceAndTheSceneCallByCall) {
    EXPECT_EQ(game.run_frames(1), 0);
    d3d::D3DMATRIX projection;
    // The field of view, 0.7853982, is pi / 4, or 45 degrees. The aspect ratio is 1 although the
    // back buffer is 1024x768.
    d3d::D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.0f, 0.1f, 500.0f);
    d3d::D3DMATRIX identity;
    d3d::D3DXMatrixIdentity(&identity);
    std::vector<std::string> expected = {
        "create_dx_root() -> root1",
        "Direct3DCreate() -> d3d1",
        "create_d3dx() -> d3dx1",
        "CheckDeviceFormat(0, 1, 23, 2, 1, 80)",
        "CreateDevice(0, 1, 1, 32, {1024, 768, 23, 1, 0, 2, 1, 0, 1, 80, 0, 0, 2147483648}) -> dev1",
        "SetVertexShader(450)",
        "SetRenderState(137, 0)",
        "SetRenderState(22, 1)",
        "SetRenderState(7, 1)",
        "SetTransform(3, " + matrix(projection) + ")",
    };
    // One buffer per cubie: 12 triangles of 3 vertices at 28 bytes each make 36 * 28 = 1008 bytes.
    // The recorder numbers buffers from 1, so cubie c is vb(c + 1) and the overlay follows as
    // vb28.
    for (int c = 1; c <= 27; ++c) {
        expected.push_back("CreateVertexBuffer(1008, 0, 450, 0) -> vb" + std::to_string(c));
        expected.push_back("Upload(vb" + std::to_string(c) + ", 0, 1008)");
    }
    // 192 bytes hold 6 vertices of 32 bytes, the stride the overlay is later drawn with.
    expected.push_back("CreateVertexBuffer(192, 0, 452, 0) -> vb28");
    expected.push_back("Upload(vb28, 0, 192)");
    expected.push_back("CreateTextureFromFileEx(" + texture_path("frame.bmp") +
                       ", -1, -1, -1, 0, 0, 1, 2, 2, 255) -> tex1");
    // frame.bmp was loaded first and took tex1, so highlight picture n is tex(n + 2): wtbk0.bmp is
    // tex2 and wtbk4.bmp is tex6.
    for (int n = 0; n <= 4; ++n)
        expected.push_back("CreateTextureFromFileEx(" + texture_path("wtbk" + std::to_string(n) + ".bmp") +
                           ", 128, 128, 1, 0, 23, 1, 3, 3, 0) -> tex" + std::to_string(n + 2));
    expected.push_back("SetTransform(256, " + matrix(identity) + ")");
    expected.push_back("SetVertexShader(450)");

    const auto& log = game.device().log();
    // A frame sets its view matrix just before it clears, so the first frame starts one entry
    // before the first Clear. Everything ahead of that point is set-up.
    const std::size_t frame_start = index_of(log, "Clear(0, null, 3, 0, 1, 0)") - 1;
    ASSERT_LT(frame_start, log.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(frame_start)), expected);
    // Slot 5 is never loaded, slot 27 never made; the world transform is set
    // once only.
    EXPECT_EQ(initialize::cubie_textures[5], nullptr);
    EXPECT_EQ(initialize::cubie_buffers[27], nullptr);
    const auto& all = game.device().calls("SetTransform");
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& e) { return starts_with(e, "SetTransform(256,"); }),
              1);
}

TEST_F(Game, TakesEveryPictureFromTheReadAhead) {
    // The scene asks for each picture ahead as it asks for its texture
    // later; a request that differed would read the file a second time.
    std::vector<uint32_t> read_ahead;
    game.on_frame([&](int64_t frame) {
        if (frame != 1) return;
        // A texture that was not read ahead leaves a 0 in its place, so a mismatch shows which of
        // the six it was.
        for (uint32_t t = 1; t <= 6; ++t) read_ahead.push_back(game.device().texture(t).read_ahead ? t : 0);
    });
    EXPECT_EQ(game.run_frames(1), 0);
    EXPECT_EQ(read_ahead, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Game, DrawsAFrameCallByCall) {
    // Before frame 2: two ticks (highlight slot 2) and slice 3 selected, so
    // both passes show which slot and which cubies they draw.
    game.on_frame([&](int64_t frame) {
        if (frame != 1) return;
        // select_slice takes no argument, so the slice number has to be stored before the call.
        // Frame 1 has already drawn slice 0 by the time this hook runs.
        flash_rotate::selected_slice = 3;
        flash_rotate::select_slice();
        game.window().post({hw::tick(), hw::tick()});
    });
    EXPECT_EQ(game.run_frames(2), 0);
    ASSERT_EQ(Zarvo::flash_frame, 2);

    d3d::D3DMATRIX view;
    const d3d::D3DVECTOR up{0, 0, 1};
    // Built from the camera as it stands after the run. That equals frame 2's view because this
    // test sends no input that moves the camera.
    d3d::D3DXMatrixLookAtLH(&view, &camera::eye_position, &camera::look_target, &up);
    auto& rec = game.device();
    std::vector<std::string> expected = {"SetTransform(2, " + matrix(view) + ")", "Clear(0, null, 3, 0, 1, 0)",
                                         "BeginScene()", "SetVertexShader(450)", "SetTexture(0, tex2)"};
    // The first pass draws all 27 cubies with the plain picture, the selected ones included; the
    // second pass draws the selected nine again over them.
    for (int c = 0; c < 27; ++c) {
        expected.push_back("SetStreamSource(0, " + name_of_buffer(c) + ", 28)");
        expected.push_back("DrawPrimitive(4, 0, 12)");
    }
    expected.push_back("SetTexture(0, tex4)");  // wtbk2.bmp, slot 2
    // Slice 3 is every third cubie from 0. No turn has been made, so the cubies still stand in
    // their starting places.
    for (int c : {0, 3, 6, 9, 12, 15, 18, 21, 24}) {
        expected.push_back("SetStreamSource(0, " + name_of_buffer(c) + ", 28)");
        expected.push_back("DrawPrimitive(4, 0, 12)");
    }
    // The overlay comes last, over the cubies, with alpha blending: states 19 and 20 choose source
    // alpha and its inverse, and state 27 switches blending on with -1, logged as the unsigned
    // 4294967295. Its strip of 2 triangles uses 4 vertices.
    for (const char* e : {"SetVertexShader(452)", "SetRenderState(19, 5)", "SetRenderState(20, 6)",
                          "SetRenderState(27, 4294967295)", "SetTexture(0, tex1)", "SetStreamSource(0, vb28, 32)",
                          "DrawPrimitive(5, 0, 2)", "EndScene()", "Present(null, null, 0, null)"})
        expected.push_back(e);
    // The last argument counts frames from 0, so 1 picks the second frame.
    EXPECT_EQ(slice(rec.log(), "SetTransform(2,", "Present(", 1), expected);
    EXPECT_EQ(rec.name_of(initialize::cubie_textures[2]), "tex4");
    EXPECT_EQ(rec.name_of(initialize::frame_texture), "tex1");
    EXPECT_EQ(rec.name_of(initialize::overlay_buffer), "vb28");
    // The first frame drew slice 0 with the plain texture.
    const auto first = slice(rec.log(), "SetTransform(2,", "Present(");
    ASSERT_GT(first.size(), 60u);
    // Five opening calls fill entries 0 to 4 and two calls for each of 27 cubies fill 5 to 58, so
    // the highlight texture is entry 59. Its first cubie is at 60 and its ninth at 60 + 2 * 8 =
    // 76.
    EXPECT_EQ(first[59], "SetTexture(0, tex2)");
    EXPECT_EQ(first[60], "SetStreamSource(0, " + name_of_buffer(0) + ", 28)");
    EXPECT_EQ(first[76], "SetStreamSource(0, " + name_of_buffer(8) + ", 28)");
}

TEST_F(Game, EscEndsTheLoopAfterTheFrameInProgressThenShutsDown) {
    game.on_frame([&](int64_t frame) {
        // Other keys, even with Shift and Ctrl held, must not end the loop; the count of 2 frames
        // below shows that these did not.
        if (frame == 1) game.window().post({hw::key_down('Q'), hw::key_down(platform::key_return, platform::shift_ctrl)});
        // Esc with Shift held, then a tick in the same pump: the pump is
        // finished before the loop looks at the flag.
        if (frame == 2) game.window().post({hw::key_down(platform::key_escape, platform::shift_shift), hw::tick()});
    });
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.frames(), 2);
    // The tick queued behind Esc was still handled, moving the flash from 0 to 1.
    EXPECT_EQ(Zarvo::flash_frame, 1);
    const auto& log = game.device().log();
    // Subtracting the reverse iterator from rend gives the index just past the last Present, so
    // the slice below starts with the first call after the final frame.
    const std::size_t last_present = log.rend() - std::find(log.rbegin(), log.rend(), "Present(null, null, 0, null)");
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<long>(last_present), log.end()),
              (std::vector<std::string>{"Release(dev1)", "Release(d3d1)", "Release(root1)"}));
    const auto& wlog = game.window().log();
    ASSERT_GE(wlog.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(wlog.end() - 3, wlog.end()),
              (std::vector<std::string>{"unload_window", "show_cursor 2", "end_process 0"}));
    EXPECT_EQ(initialize::device, nullptr);
    EXPECT_EQ(initialize::direct3d_object, nullptr);
    EXPECT_EQ(initialize::dx_root, nullptr);
}

TEST_F(Game, EscDuringSetUpIsLost) {
    bool posted = false;
    bool delivered_while_reading = false;
    game.on_pump([&](int64_t) {
        // True between the making of the device and the first vertex buffer, the stretch of set-up
        // in which the cube's geometry is read.
        const bool reading = game.device().live_devices() == 1 && game.device().count("CreateVertexBuffer") == 0;
        // Tested before anything is posted, so the pump that posts Esc cannot count as its
        // delivery. A later pump must find the queue empty while reading still goes on.
        if (posted && !delivered_while_reading) delivered_while_reading = reading && game.window().pending_items() == 0;
        if (reading && !posted) {
            game.press_escape();
            posted = true;
        }
    });
    EXPECT_EQ(game.run_frames(3), 0);
    EXPECT_TRUE(delivered_while_reading);
    // An Esc that still counted would have ended the loop before the third frame.
    EXPECT_EQ(game.frames(), 3);
}

TEST_F(Game, ClosingTheWindowFromTheDesktopEndsTheGameAsEscDoes) {
    game.on_frame([&](int64_t frame) {
        if (frame == 2) game.window().post(hw::close_request());
    });
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(game.frames(), 2);
    EXPECT_EQ(game.window().log().back(), "end_process 0");
    EXPECT_EQ(game.device().log().back(), "Release(root1)");
}

TEST_F(Game, MouseEventsBeforeSetUpHasAnsweredChangeNothing) {
    using platform::button_left;
    // In the help box: a swipe with no button that would pick slice 3 or 6,
    // and a left drag.
    game.window().post({hw::mouse_move(0, 0, 300, 10), hw::mouse_move(0, 0, 10, 300), hw::mouse_down(button_left, 0, 50, 50),
                        hw::mouse_move(button_left, 0, 50, 10), hw::close_box()});
    // While the geometry is read: a left drag on half-loaded cubies, and a
    // release that would snap it.
    bool posted = false;
    game.on_pump([&](int64_t) {
        // Posts once, and in the same stretch of set-up as above: the device exists and no vertex
        // buffer has been made.
        if (posted || game.device().live_devices() == 0 || game.device().count("CreateVertexBuffer") != 0) return;
        posted = true;
        game.window().post({hw::mouse_down(button_left, 0, 40, 40)});
        // Moves from y = 40 up the screen in steps of 2: 38, 36, 34, 32, 30, 28.
        for (int i = 0; i < 6; ++i) game.window().post(hw::mouse_move(button_left, 0, 40, 38 - 2 * i));
        game.window().post(hw::mouse_up(button_left, 0, 40, 20));
    });
    bool checked = false;
    game.on_frame([&](int64_t frame) {
        if (frame == 1) {
            checked = true;
            EXPECT_EQ(flash_rotate::selected_slice, 0);
            EXPECT_EQ(flash_rotate::turn_steps, 0);
            EXPECT_EQ(flash_rotate::turn_direction, 0);
            // The positions must be untouched too. Had an early event been recorded, the first
            // move after set-up would be measured from there and not from 0, 0.
            EXPECT_EQ(mouse::last_mouse_x, 0.0f);
            EXPECT_EQ(mouse::last_mouse_y, 0.0f);
            EXPECT_EQ(game.device().count("CreateVertexBuffer"), 28u);
            // After set-up the mouse counts: a horizontal swipe with no
            // button selects slice 3.
            game.window().post({hw::mouse_move_twips(0, 0, 3000, 0)});
        }
        if (frame == 2) {
            EXPECT_EQ(flash_rotate::selected_slice, 3);
        }
    });
    EXPECT_EQ(game.run_frames(2), 0);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(checked);
}

TEST(GameWindow, IsTheZarvoWindowWithItsTimer) {
    const platform::window_style s = Zarvo::window_style();
    EXPECT_EQ(s.caption, "Zarvo");
    EXPECT_EQ(s.client_width, 425);
    EXPECT_EQ(s.client_height, 323);
    EXPECT_EQ(s.timer1_interval_ms, 150);
    const d3d::D3DVECTOR v = initialize::make_vector(0, 0, 1);
    EXPECT_EQ(std::make_tuple(v.x, v.y, v.z), std::make_tuple(0.0f, 0.0f, 1.0f));
    // Three different values, so that swapped components show; the vector above would hide an
    // exchange of x and y.
    const d3d::D3DVECTOR w = initialize::make_vector(1.5f, -2.0f, 3.25f);
    EXPECT_EQ(std::make_tuple(w.x, w.y, w.z), std::make_tuple(1.5f, -2.0f, 3.25f));
}

TEST(GameWindow, TerminateShowsTheCursorOnceMore) {
    platform::headless_windowing w;
    // terminate reaches the cursor through the current host, so the host is set first. It is
    // cleared again before w goes out of scope, or the global pointer would be left dangling.
    platform::set_host(&w);
    Zarvo::terminate();
    platform::set_host(nullptr);
    EXPECT_EQ(w.cursor_calls(), (std::vector<bool>{true}));
    EXPECT_EQ(w.cursor_count(), 1);
}

}  // namespace

namespace {

using namespace session;

TEST(GameErrors, AnErrorInAHandlerDuringLoadingEndsTheProcessAndIsNotTakenForAFailedSetUp) {
    harness::scene_dir data(generated_data());
    harness::headless_game game(data.path());
    // Stops the expected report from being echoed; it is still collected in report_lines, which is
    // read below.
    game.window().set_echo_reports(false);
    bool posted = false;
    game.on_pump([&](int64_t) {
        if (posted || game.device().live_devices() == 0 || game.device().count("CreateVertexBuffer") != 0) return;
        posted = true;
        // A tick adds flash_step to flash_frame, and a sum with NaN has no integer value to store,
        // so the next tick raises the error inside its handler while the geometry is being read.
        Zarvo::flash_step = std::numeric_limits<float>::quiet_NaN();
        game.window().post(hw::tick());
    });
    EXPECT_EQ(game.run(), 1);
    ASSERT_EQ(game.window().report_lines().size(), 1u);
    EXPECT_TRUE(starts_with(game.window().report_lines()[0], "zarvo: Unhandled error 6: ")) << game.window().report_lines()[0];
    // The process ended inside the tick: no set-up answer, no shutdown.
    EXPECT_EQ(game.error_output().find("cannot start"), std::string::npos);
    EXPECT_FALSE(game.window().window_unloaded());
    // Set-up loads its textures after the buffers, so a count of 0 shows that loading did not
    // carry on past the error.
    EXPECT_EQ(game.device().count("CreateTextureFromFileEx"), 0u);
}

}  // namespace
