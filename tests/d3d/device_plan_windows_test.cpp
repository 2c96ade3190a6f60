// The device plan of this computer, asked of Windows once: Wine's
// Direct3D 9 (on llvmpipe) has all the game needs, so it comes first, on
// a plain window, and OpenGL after it.
#include <gtest/gtest.h>

#include "d3d/choice/device_plan.hpp"

namespace {

using namespace d3d;

TEST(device_plan_of_this_computer, puts_direct3d9_first_on_a_plain_window) {
    const device_plan plan = plan_devices();
    ASSERT_EQ(plan.devices.size(), 2u);
    EXPECT_EQ(plan.devices[0].device, device_kind::direct3d9);
    EXPECT_EQ(plan.devices[1].device, device_kind::opengl);
    EXPECT_EQ(plan.window(), window_kind::plain);
}

}  // namespace
