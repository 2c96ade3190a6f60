// The device plan: the devices this computer's program tries, in order,
// each with the window it needs; the main window is made for the first.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "d3d/choice/device_plan.hpp"

namespace {

using namespace d3d;

struct offer_case {
    const char* name;
    computer_offer offer;
    std::vector<device_kind> order;
    window_kind window;
};

void PrintTo(const offer_case& c, std::ostream* out) { *out << c.name; }

class device_plan_for : public testing::TestWithParam<offer_case> {};

TEST_P(device_plan_for, orders_the_devices_and_makes_the_window_for_the_first) {
    const offer_case& c = GetParam();
    const device_plan plan = plan_for(c.offer);
    std::vector<device_kind> order;
    for (const planned_device& d : plan.devices) {
        order.push_back(d.device);
        // Each device with its own window: Direct3D 9 a plain one, OpenGL one made for it.
        EXPECT_EQ(d.window, d.device == device_kind::direct3d9 ? window_kind::plain : window_kind::opengl);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(plan.window(), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    offers, device_plan_for,
    testing::Values(
        offer_case{"no_direct3d9_in_this_program", {false, ""}, {device_kind::opengl}, window_kind::opengl},
        offer_case{"direct3d9_has_all_the_game_needs",
                   {true, ""},
                   {device_kind::direct3d9, device_kind::opengl},
                   window_kind::plain},
        offer_case{"direct3d9_lacks_a_format",
                   {true, "no R5G6B5 render target"},
                   {device_kind::opengl, device_kind::direct3d9},
                   window_kind::opengl},
        offer_case{"no_d3d9_dll",
                   {true, "Direct3DCreate: d3d9.dll cannot be loaded"},
                   {device_kind::opengl, device_kind::direct3d9},
                   window_kind::opengl}),
    [](const testing::TestParamInfo<offer_case>& i) { return std::string(i.param.name); });

}  // namespace
