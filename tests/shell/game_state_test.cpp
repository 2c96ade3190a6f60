// One reset for the whole game: every module keeps its mutable state in one
// struct, and Zarvo::reset_game_state() brings each of them back to a
// freshly constructed one, releasing the graphics objects before the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "common/system.hpp"
#include "d3d/backend.hpp"
#include "support/error.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "input/camera.hpp"
#include "input/mouse_fixture.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "model/flash_rotate.hpp"
#include "session.hpp"
#include "shell/game_state.hpp"
#include "harness/headless_game.hpp"
#include "shell/zarvo.hpp"

namespace {

template <typename T>
bool same_bytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every variable of every module given a value no fresh state has, the
// graphics objects real ones made on the recording device.
void dirty_every_module() {
    using namespace flash_rotate;
    position_map.fill(26);
    selected_slice = 8;
    slice_cubies.fill(5);
    step_angle_x = step_angle_y = step_angle_z = 0.5f;
    turn_steps = 3;
    turn_direction = -1;
    step_sign = 1;

    geometry_data::cube_vertices.fill(geometry_data::make_cube_vertex(1, 2, 3, 4, 5, 6, 7));
    geometry_data::overlay_vertices.fill(geometry_data::make_screen_vertex(1, 2, 3, 4, 5, 6, 7, 8));

    mouse::last_mouse_x = 10;
    mouse::last_mouse_y = 20;
    mouse::state.value.held_events.push_back({mouse::mouse_event_kind::move, 1, 3, 4});
    mouse::blocks::snap_in_progress = true;

    camera::camera_azimuth = 310;
    camera::camera_elevation = 0.5;
    camera::place_camera();

    Zarvo::flash_frame = 3;
    Zarvo::flash_step = -1;
    Zarvo::setup_answered = true;
    Zarvo::running = -1;

    // The game's shutdown left the buffers and textures; the device and the
    // objects above it are made again here.
    mouse_test::make_windowed_device();
    initialize::d3dx_object = d3d::create_d3dx();
    initialize::projection_matrix.m[0][0] = 1;
    initialize::view_matrix.m[3][3] = 1;
    initialize::setup_failure = "cube.dat: cannot open";
    initialize::setup_failure_kind = {support::failure_kind::missing_file, "cube.dat"};
}

void expect_fresh_graphics() {
    const initialize::module_state fresh{};
    const auto& s = initialize::state.value;
    for (const auto& b : s.cubie_buffers) EXPECT_EQ(b, nullptr);
    EXPECT_EQ(s.overlay_buffer, nullptr);
    EXPECT_EQ(s.frame_texture, nullptr);
    for (const auto& t : s.cubie_textures) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(s.device, nullptr);
    EXPECT_EQ(s.d3dx_object, nullptr);
    EXPECT_EQ(s.direct3d_object, nullptr);
    EXPECT_EQ(s.dx_root, nullptr);
    EXPECT_TRUE(same_bytes(s.present_params, fresh.present_params));
    EXPECT_TRUE(same_bytes(s.projection_matrix, fresh.projection_matrix));
    EXPECT_TRUE(same_bytes(s.view_matrix, fresh.view_matrix));
    EXPECT_EQ(s.setup_failure, fresh.setup_failure);
    EXPECT_EQ(s.setup_failure_kind.kind, fresh.setup_failure_kind.kind);
    EXPECT_EQ(s.setup_failure_kind.file, fresh.setup_failure_kind.file);

    const geometry_data::module_state fresh_geometry{};
    EXPECT_TRUE(same_bytes(geometry_data::state.value.cube_vertices, fresh_geometry.cube_vertices));
    EXPECT_TRUE(same_bytes(geometry_data::state.value.overlay_vertices, fresh_geometry.overlay_vertices));
}

void expect_fresh_camera() {
    const camera::module_state fresh{};
    EXPECT_EQ(camera::camera_azimuth, fresh.camera_azimuth);
    EXPECT_TRUE(same_bytes(camera::camera_elevation, fresh.camera_elevation));
    EXPECT_TRUE(same_bytes(camera::eye_position, fresh.eye_position));
    EXPECT_TRUE(same_bytes(camera::look_target, fresh.look_target));
}

TEST(GameState, OneResetBringsEveryModuleBackToAFreshStateAndReleasesTheObjectsBeforeTheDevice) {
    harness::headless_game game(session::generated_data());
    ASSERT_EQ(game.run_frames(2), 0) << game.error_output();
    ASSERT_GT(game.device().live_buffers(), 0u);  // what the game's shutdown leaves
    ASSERT_GT(game.device().live_textures(), 0u);

    dirty_every_module();
    EXPECT_NE(flash_rotate::state.value, flash_rotate::module_state{});
    EXPECT_NE(mouse::state.value, mouse::module_state{});
    EXPECT_NE(Zarvo::state.value, Zarvo::module_state{});
    ASSERT_EQ(game.device().live_devices(), 1u);
    game.device().clear_log();

    Zarvo::reset_game_state();

    EXPECT_EQ(flash_rotate::state.value, flash_rotate::module_state{});
    EXPECT_EQ(mouse::state.value, mouse::module_state{});
    EXPECT_EQ(Zarvo::state.value, Zarvo::module_state{});
    expect_fresh_graphics();
    expect_fresh_camera();
    EXPECT_EQ(game.device().live_buffers(), 0u);
    EXPECT_EQ(game.device().live_textures(), 0u);
    EXPECT_EQ(game.device().live_devices(), 0u);

    // Every buffer and texture is released before the device.
    const std::vector<std::string> log = game.device().log();
    const std::size_t device_at = static_cast<std::size_t>(
        std::find_if(log.begin(), log.end(), [](const std::string& e) { return session::starts_with(e, "Release(dev"); }) -
        log.begin());
    ASSERT_LT(device_at, log.size());
    std::size_t objects = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (!session::starts_with(log[i], "Release(vb") && !session::starts_with(log[i], "Release(tex")) continue;
        ++objects;
        EXPECT_LT(i, device_at) << log[i];
    }
    EXPECT_EQ(objects, 28u + 6u);  // 27 cubies and the overlay; the frame and five cubie pictures
}

// The game's writable data, as the linker placed it: the objects of this
// program in the modules' namespaces (or in functions of theirs) that lie in
// a data or bss section; read-only data after relocation does not count.
std::vector<std::string> module_data_symbols() {
    const std::filesystem::path program = test_support::own_program();
    if (program.empty()) return {"(this program's path is not known)"};
    const test_support::program_run table = test_support::run_program("objdump", {"-tC", program.string()});
    if (table.status != 0) return {"(objdump failed: " + table.output + ")"};
    static const std::array<std::string, 6> modules = {"initialize::", "geometry_data::", "flash_rotate::",
                                                       "mouse::",      "camera::",        "Zarvo::"};
    std::vector<std::string> found;
    std::istringstream lines(table.output);
    std::string text;
    // "<address> <flags> <section>\t<size> <name>"
    while (std::getline(lines, text)) {
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos || tab < 9 || text[tab - 1] == ' ') continue;
        const std::string left = text.substr(0, tab);
        const std::string section = left.substr(left.rfind(' ') + 1);
        const bool writable = (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0 ||
                               section.rfind(".tdata", 0) == 0 || section.rfind(".tbss", 0) == 0) &&
                              section.rfind(".data.rel.ro", 0) != 0;
        if (!writable || left.find(" O ") == std::string::npos) continue;
        const std::size_t size_end = text.find(' ', tab);
        const std::size_t name_at = text.find_first_not_of(' ', size_end);
        if (size_end == std::string::npos || name_at == std::string::npos) continue;
        const std::string name = text.substr(name_at);
        for (const std::string& m : modules)
            if (name.rfind(m, 0) == 0) found.push_back(name);
    }
    return found;
}

TEST(GameState, EveryModulesMutableDataIsItsOneStateStruct) {
    if (test_support::this_system() == test_support::test_system::windows)
        GTEST_SKIP() << "the symbol table is read with objdump, a program of the build machine that a Windows "
                        "program does not start; the Linux build checks the same modules";
    // A variable of a module outside its state struct would not be reset by
    // reset_game_state(); here it would show as a data symbol of its own.
    const std::vector<std::string> expected = {"Zarvo::state",          "camera::state",     "flash_rotate::state",
                                               "geometry_data::state", "initialize::state", "mouse::state"};
    std::vector<std::string> found = module_data_symbols();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace
