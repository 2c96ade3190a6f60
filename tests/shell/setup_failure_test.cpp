// A set-up that fails: no frame, the quiet shutdown, one line on standard
// error naming the cause, the same line in a box the player closes, and
// exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "model/flash_rotate.hpp"
#include "session.hpp"
#include "shell/zarvo.hpp"

namespace {

using namespace session;

struct failure_case {
    const char* name;
    std::function<void(harness::scene_dir&, d3d::headless::recorder&)> arrange;
    std::vector<std::string> stderr_mentions;
    const char* box_says;  // the player's sentence, chosen by the kind of failure raised
    bool device_made;
    std::function<void(harness::headless_game&, const harness::scene_dir&)> also;
};

[[maybe_unused]] void PrintTo(const failure_case& c, std::ostream* os) { *os << c.name; }

std::size_t textures_tried(harness::headless_game& game) { return game.device().count("CreateTextureFromFileEx"); }

const failure_case cases[] = {
    {"NoDevice",
     [](harness::scene_dir&, d3d::headless::recorder& rec) { rec.fail("CreateDevice", d3d::D3DERR_NOTAVAILABLE); },
     {"device", "CreateDevice"},
     "The graphics could not be set up",
     false,
     [](harness::headless_game& game, const harness::scene_dir&) {
         // load_scene is not reached.
         EXPECT_EQ(game.device().count("CreateVertexBuffer"), 0u);
         EXPECT_EQ(textures_tried(game), 0u);
     }},
    {"CubeDatMissing", [](harness::scene_dir& data, d3d::headless::recorder&) { data.remove("cube.dat"); },
     {"cube.dat", "cannot open"},
     "The file cube.dat, which holds the cube's shape, is missing in the game's folder.",
     true,
     [](harness::headless_game& game, const harness::scene_dir&) {
         EXPECT_EQ(textures_tried(game), 0u);
         EXPECT_EQ(game.device().count("CreateVertexBuffer"), 0u);
         // The overlay was built first.
         EXPECT_EQ(geometry_data::overlay_vertices[1].sy, 768.0f);
     }},
    {"CubeDatShortByOneValue",
     [](harness::scene_dir& data, d3d::headless::recorder&) {
         auto values = values_of(data.read("cube.dat"));
         values.resize(3887);
         data.write("cube.dat", joined(values, "\n"));
     },
     {"cube.dat", "ends after 3887 of the 3888 values", "record 972 (cubie 26, vertex 35), field colour"},
     "The file cube.dat, which holds the cube's shape, is damaged or cannot be read",
     true,
     [](harness::headless_game& game, const harness::scene_dir&) {
         EXPECT_EQ(game.device().count("CreateVertexBuffer"), 0u);
         EXPECT_EQ(textures_tried(game), 0u);
         // The records read so far stay; the map was not reset.
         EXPECT_NE(geometry_data::cube_vertices(34, 26).diffuse, 0u);
         EXPECT_EQ(geometry_data::cube_vertices(35, 26).diffuse, 0u);
         EXPECT_EQ(flash_rotate::position_map[1], 0);
     }},
    {"CubeDatValueNotANumber",
     [](harness::scene_dir& data, d3d::headless::recorder&) {
         auto values = values_of(data.read("cube.dat"));
         values[99 * 4 + 1] = "abc";  // record 100, its y
         data.write("cube.dat", joined(values, " "));
     },
     {"cube.dat", "line 1, record 100 (cubie 2, vertex 27), field y: \"abc\" is not a number"},
     "The file cube.dat, which holds the cube's shape, is damaged or cannot be read",
     true,
     [](harness::headless_game& game, const harness::scene_dir&) {
         EXPECT_EQ(game.device().count("CreateVertexBuffer"), 0u);
         EXPECT_EQ(textures_tried(game), 0u);
     }},
    {"FrameBmpMissing", [](harness::scene_dir& data, d3d::headless::recorder&) { data.remove("textures/frame.bmp"); },
     {"frame.bmp\": no such file"},
     "The picture frame.bmp is missing in the game's textures",
     true,
     [](harness::headless_game& game, const harness::scene_dir&) {
         EXPECT_EQ(textures_tried(game), 1u);  // the frame only, no wtbk picture
         EXPECT_EQ(initialize::frame_texture, nullptr);
         EXPECT_EQ(initialize::cubie_textures[0], nullptr);
     }},
    {"Wtbk3BmpMissing", [](harness::scene_dir& data, d3d::headless::recorder&) { data.remove("textures/wtbk3.bmp"); },
     {"wtbk3.bmp\": no such file"},
     "The picture wtbk3.bmp is missing in the game's textures",
     true,
     [](harness::headless_game& game, const harness::scene_dir& data) {
         const auto tried = game.device().calls("CreateTextureFromFileEx");
         ASSERT_EQ(tried.size(), 5u);  // frame, wtbk0..3; wtbk4 not tried
         EXPECT_NE(tried[4].find((data.path() / "textures" / "wtbk3.bmp").string()), std::string::npos);
         EXPECT_NE(tried[4].find("-> error"), std::string::npos);
         EXPECT_NE(initialize::frame_texture, nullptr);
         for (int n = 0; n <= 2; ++n) EXPECT_NE(initialize::cubie_textures[n], nullptr) << n;
         EXPECT_EQ(initialize::cubie_textures[3], nullptr);
         EXPECT_EQ(initialize::cubie_textures[4], nullptr);
     }},
    // The whole folder gone: named as the folder, not as the first picture
    // the game looked for in it.
    {"TexturesFolderMissing",
     [](harness::scene_dir& data, d3d::headless::recorder&) { std::filesystem::remove_all(data.path() / "textures"); },
     {"frame.bmp\": its folder \"", "textures\" is missing"},
     "The folder textures",
     true,
     [](harness::headless_game& game, const harness::scene_dir&) {
         EXPECT_EQ(textures_tried(game), 1u);
         EXPECT_EQ(initialize::frame_texture, nullptr);
         const std::string box = game.window().message_boxes().back().text;
         for (const char* file : {"frame.bmp", "wtbk"}) EXPECT_EQ(box.find(file + std::string(" is")), std::string::npos) << box;
         EXPECT_NE(box.find(", which holds the game's pictures, is missing in the game's folder."), std::string::npos) << box;
     }},
};

class SetUpFailure : public ::testing::TestWithParam<failure_case> {};

TEST_P(SetUpFailure, DrawsNoFrameShutsDownSaysWhyOnStandardErrorAndInABoxAndEndsWithStatus1) {
    const failure_case& c = GetParam();
    harness::scene_dir data(generated_data());
    harness::headless_game game(data.path());
    c.arrange(data, game.device());
    // Scramble the map: only a load that gets that far resets it.
    for (int p = 0; p < 27; ++p) flash_rotate::position_map[p] = static_cast<uint8_t>(26 - p);
    flash_rotate::position_map[1] = 0;
    flash_rotate::position_map[26] = 25;
    // The player closes the box that says why, once it is up: the window is
    // gone by then.
    bool closed_cause_box = false;
    game.on_pump([&](int64_t) {
        hw& w = game.window();
        if (!closed_cause_box && w.in_message_box() && w.window_unloaded()) {
            closed_cause_box = true;
            w.post(hw::close_box());
        }
    });

    const int status = game.run();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(Zarvo::running, 0);
    EXPECT_EQ(game.frames(), 0);
    EXPECT_EQ(game.device().count("Clear"), 0u);
    EXPECT_EQ(game.device().count("Present"), 0u);
    EXPECT_EQ(game.device().count("SetTransform"), c.device_made ? 1u : 0u);  // the projection only
    // The help box, the window shown, then the shutdown, whose last step
    // before the end is the box with the cause, waiting for the player.
    EXPECT_EQ(game.window().show_window_calls(), 1);
    const auto& wlog = game.window().log();
    ASSERT_GE(wlog.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(wlog.end() - 4, wlog.end()),
              (std::vector<std::string>{"unload_window", "show_cursor 2", "message_box Zarvo", "end_process 1"}));
    EXPECT_TRUE(closed_cause_box);
    EXPECT_EQ(game.window().pending_items(), 0u);
    const auto& dlog = game.device().log();
    std::vector<std::string> releases = {"Release(d3d1)", "Release(root1)"};
    if (c.device_made) releases.insert(releases.begin(), "Release(dev1)");
    ASSERT_GE(dlog.size(), releases.size());
    EXPECT_EQ(std::vector<std::string>(dlog.end() - static_cast<long>(releases.size()), dlog.end()), releases);
    // One line on standard error, naming the cause.
    const std::string& err = game.error_output();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(starts_with(err, "zarvo: cannot start: ")) << err;
    for (const auto& mention : c.stderr_mentions) EXPECT_NE(err.find(mention), std::string::npos) << mention << " in " << err;
    // The box, titled with the game's name, tells the player what is wrong
    // in a sentence (failure_words_test has them), then gives the same line.
    const auto& boxes = game.window().message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Zarvo::help_text);
    EXPECT_EQ(boxes[1].title, "Zarvo");
    EXPECT_TRUE(starts_with(boxes[1].text, "Zarvo cannot start. ")) << boxes[1].text;
    EXPECT_NE(boxes[1].text.find(c.box_says), std::string::npos) << boxes[1].text;
    const std::string line = "\r\n" + err.substr(0, err.size() - 1);
    ASSERT_GE(boxes[1].text.size(), line.size());
    EXPECT_EQ(boxes[1].text.substr(boxes[1].text.size() - line.size()), line) << boxes[1].text;
    EXPECT_FALSE(boxes[1].report);
    if (c.also) c.also(game, data);
}

std::string case_name(const ::testing::TestParamInfo<failure_case>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, SetUpFailure, ::testing::ValuesIn(cases), case_name);

}  // namespace
