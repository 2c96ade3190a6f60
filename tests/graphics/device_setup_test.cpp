// The device set-up's choices that a normal run does not show: a display
// without a 16-bit depth buffer, and each set-up step that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/initialize.hpp"
#include "harness/headless_game.hpp"

namespace {

// The refused format check must not stop the set-up: the run still has to end with 0, with the
// device created all the same.
TEST(DeviceSetUp, WithoutA16BitDepthFormatTheDeviceIsTriedWithDepthFormat0) {
    harness::scene_dir data(ZARVO_DATA_DIR);
    harness::headless_game game(data.path());
    // Set before the run, because the device is created inside run_frames.
    game.device().answer_check(d3d::D3DFMT_D16, d3d::D3DERR_NOTAVAILABLE);
    EXPECT_EQ(game.run_frames(1), 0) << game.error_output();
    // The ninth and tenth values in the braces are the depth buffer switch, still 1, and its
    // format, now 0.
    EXPECT_EQ(game.device().calls("CreateDevice"),
              (std::vector<std::string>{
                  "CreateDevice(0, 1, 1, 32, {1024, 768, 23, 1, 0, 2, 1, 0, 1, 0, 0, 0, 2147483648}) -> dev1"}));
    EXPECT_EQ(initialize::present_params.AutoDepthStencilFormat, 0u);
    EXPECT_EQ(initialize::present_params.EnableAutoDepthStencil, 1u);
}

TEST(DeviceSetUp, EachFailingStepAnswersFalseAndStopsThere) {
    struct row {
        const char* call;
        unsigned occurrence;
        // Only the start of the message after the "zarvo: cannot start: " prefix; more text may
        // follow it.
        const char* says;
    };
    const row rows[] = {
        {"create_dx_root", 0, "making the DirectX root object failed"},
        {"Direct3DCreate", 0, "making the Direct3D object failed"},
        {"create_d3dx", 0, "making the picture loader failed"},
        {"CreateDevice", 0, "making the 1024x768 full-screen 16-bit device failed"},
        {"SetRenderState", 2, "setting the device's fixed states failed"},
        {"SetTransform", 1, "setting the projection failed"},
    };
    harness::scene_dir data(ZARVO_DATA_DIR);
    for (const row& r : rows) {
        SCOPED_TRACE(r.call);
        // A new game for each row, so that neither the planted failure nor the call counts carry
        // over to the next.
        harness::headless_game game(data.path());
        game.device().fail(r.call, d3d::D3DERR_NOTAVAILABLE, r.occurrence);
        EXPECT_EQ(game.run(), 1);
        // rfind from position 0 can match only at the very start, so output before the message
        // fails the check too.
        EXPECT_EQ(game.error_output().rfind(std::string("zarvo: cannot start: ") + r.says, 0), 0u)
            << game.error_output();
        // The scene is not loaded after a failing device step.
        EXPECT_EQ(game.device().count("CreateVertexBuffer"), 0u);
        EXPECT_EQ(game.device().count("Present"), 0u);
    }
}

}  // namespace
