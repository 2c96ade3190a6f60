// Two backends tried in order (the Windows program's Direct3D 9, then
// OpenGL), here two recording ones: the device, its depth buffer and its
// textures come from the first that makes a device; with neither, the
// failure says no device and names both causes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "d3d/fallback_backend.hpp"
#include "d3d/headless/headless_device.hpp"
#include "d3d/support.hpp"
#include "support/error.hpp"

namespace {

using namespace d3d;

template <class F>
support::error raised(F&& call) {
    try {
        call();
    } catch (const support::error& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was raised";
    return support::error(0, "");
}

struct trial {
    const char* name;
    // Failures injected into the first and the second backend.
    std::vector<const char*> first_fails, second_fails;
    bool second_has_depth = true;
    int drawn_by;  // 0 the first, 1 the second, -1 none
};

class fallback : public testing::TestWithParam<trial> {
protected:
    void SetUp() override {
        for (auto& r : recorders) r = std::make_shared<headless::recorder>();
        for (const char* call : GetParam().first_fails) recorders[0]->fail(call, D3DERR_NOTAVAILABLE);
        for (const char* call : GetParam().second_fails) recorders[1]->fail(call, D3DERR_NOTAVAILABLE);
        if (!GetParam().second_has_depth) recorders[1]->answer_check(D3DFMT_D16, D3DERR_NOTAVAILABLE);
        install_backend(first_that_makes_a_device({{"First", std::make_shared<headless::backend>(recorders[0], nullptr)},
                                                   {"Second", std::make_shared<headless::backend>(recorders[1], nullptr)}}));
        root = create_dx_root();
        d3d8 = root->Direct3DCreate();
    }
    void TearDown() override { install_backend(nullptr); }

    // Made as the game makes it: the depth check, then the device.
    std::shared_ptr<IDirect3DDevice8> make_device() {
        params = {1024, 768, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP, 7, 1, 1, 0, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
        if (d3d8->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    D3DFMT_D16) == D3D_OK)
            params.AutoDepthStencilFormat = D3DFMT_D16;
        return d3d8->CreateDevice(0, D3DDEVTYPE_HAL, 7, D3DCREATE_SOFTWARE_VERTEXPROCESSING, params);
    }

    std::shared_ptr<headless::recorder> recorders[2];
    std::shared_ptr<DirectX8> root;
    std::shared_ptr<IDirect3D8> d3d8;
    D3DPRESENT_PARAMETERS params{};
};

TEST_P(fallback, the_device_and_its_textures_come_from_the_first_backend_that_makes_one) {
    const trial& t = GetParam();
    if (t.drawn_by < 0) {
        const support::error e = raised([&] { make_device(); });
        EXPECT_EQ(e.failure().kind, support::failure_kind::no_device) << e.text();
        for (const char* named : {"First: ", "Second: ", "no device could be made"})
            EXPECT_NE(e.text().find(named), std::string::npos) << e.text();
        // Both causes share the line's code: it is said once, at its end.
        const std::string code = "(D3DERR_NOTAVAILABLE)";
        EXPECT_EQ(e.text().find(code), e.text().size() - code.size()) << e.text();
        return;
    }
    auto device = make_device();
    ASSERT_NE(device, nullptr);
    const headless::recorder& drew = *recorders[t.drawn_by];
    EXPECT_EQ(drew.live_devices(), 1u);
    EXPECT_EQ(recorders[1 - t.drawn_by]->live_devices(), 0u);
    // The depth buffer the device that draws has (the second's own check
    // asked again), and the game's parameters say what was made.
    const bool depth = t.drawn_by == 0 || t.second_has_depth;
    EXPECT_EQ(params.AutoDepthStencilFormat, depth ? D3DFMT_D16 : 0u);

    test_support::temp_dir dir;
    const std::string path =
        test_support::write_bmp(dir.file("p.bmp"), 4, 4, [](int, int) { return 0xFF808080u; }, SDL_PIXELFORMAT_BGR24);
    auto d3dx = create_d3dx();
    auto texture = d3dx->CreateTextureFromFileEx(*device, path, 128, 128, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED,
                                                 D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr);
    EXPECT_EQ(drew.live_textures(), 1u);
    EXPECT_NE(drew.id_of(texture), 0u);
    device->SetTexture(0, texture);  // the device's own: it takes it
}

INSTANTIATE_TEST_SUITE_P(
    backends, fallback,
    testing::Values(trial{"first_draws", {}, {}, true, 0},
                    trial{"first_makes_no_device", {"CreateDevice"}, {}, true, 1},
                    trial{"first_makes_no_device_second_has_no_depth", {"CreateDevice"}, {}, false, 1},
                    trial{"first_has_no_direct3d_object", {"Direct3DCreate"}, {}, true, 1},
                    trial{"neither_makes_a_device", {"CreateDevice"}, {"CreateDevice"}, true, -1},
                    trial{"neither_has_a_direct3d_object", {"Direct3DCreate"}, {"Direct3DCreate"}, true, -1}),
    [](const testing::TestParamInfo<trial>& i) { return std::string(i.param.name); });

// The line for a bug report names each backend's cause once: the call at
// its head and the code it shares with the line are not said again; a
// code of a backend's own stays with its cause.
TEST(fallback_line, names_each_cause_once) {
    std::shared_ptr<headless::recorder> recs[2] = {std::make_shared<headless::recorder>(),
                                                  std::make_shared<headless::recorder>()};
    recs[0]->fail("CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
    recs[1]->fail("Direct3DCreate", D3DERR_NOTAVAILABLE);
    install_backend(first_that_makes_a_device({{"First", std::make_shared<headless::backend>(recs[0], nullptr)},
                                               {"Second", std::make_shared<headless::backend>(recs[1], nullptr)}}));
    D3DPRESENT_PARAMETERS p{1024, 768, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP, 7, 1, 0, 0, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
    const support::error e = raised([&] { create_dx_root()->Direct3DCreate()->CreateDevice(0, D3DDEVTYPE_HAL, 7, 0, p); });
    install_backend(nullptr);
    EXPECT_EQ(e.number(), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(e.text(),
              "CreateDevice: no device could be made: "
              "First: CreateDevice failed: made to fail by the test (D3DERR_OUTOFVIDEOMEMORY); "
              "Second: Direct3DCreate failed: made to fail by the test (D3DERR_NOTAVAILABLE)");
}

// The helper object makes textures only for a device one of its backends
// made: for another it raises before any picture is read.
TEST(fallback_helper, makes_no_texture_for_a_device_none_of_its_backends_made) {
    auto rec = std::make_shared<headless::recorder>();
    auto b = first_that_makes_a_device({{"First", std::make_shared<headless::backend>(rec, nullptr)}, {"Second", nullptr}});
    auto other = std::make_shared<headless::backend>(rec, nullptr)->create_root();
    D3DPRESENT_PARAMETERS p{1024, 768, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP, 7, 1, 0, 0, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
    auto stranger = other->Direct3DCreate()->CreateDevice(0, D3DDEVTYPE_HAL, 7, 0, p);
    auto helper = b->create_d3dx();
    EXPECT_EQ(test_support::error_of([&] {
                  helper->CreateTextureFromFileEx(*stranger, "no-such-picture.bmp", 128, 128, 1, 0, D3DFMT_R5G6B5,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr,
                                                  nullptr);
              }),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(rec->live_textures(), 0u);
}

// Any number of backends, tried in their order: the first two make no
// device (no Direct3D object; a failing CreateDevice), the third draws;
// when it fails too, the line names all three in order.
TEST(fallback_order, tries_every_backend_in_turn) {
    for (const bool third_fails : {false, true}) {
        std::shared_ptr<headless::recorder> recs[3];
        for (auto& r : recs) r = std::make_shared<headless::recorder>();
        recs[0]->fail("Direct3DCreate", D3DERR_NOTAVAILABLE);
        recs[1]->fail("CreateDevice", D3DERR_NOTAVAILABLE);
        if (third_fails) recs[2]->fail("CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
        install_backend(first_that_makes_a_device({{"A", std::make_shared<headless::backend>(recs[0], nullptr)},
                                                   {"B", std::make_shared<headless::backend>(recs[1], nullptr)},
                                                   {"C", std::make_shared<headless::backend>(recs[2], nullptr)}}));
        auto root = create_dx_root();
        install_backend(nullptr);
        D3DPRESENT_PARAMETERS p{1024, 768, D3DFMT_R5G6B5, 1, 0, D3DSWAPEFFECT_FLIP, 7, 1, 0, 0, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
        if (third_fails) {
            const support::error e = raised([&] { root->Direct3DCreate()->CreateDevice(0, D3DDEVTYPE_HAL, 7, 0, p); });
            EXPECT_EQ(e.text(),
                      "CreateDevice: no device could be made: "
                      "A: Direct3DCreate failed: made to fail by the test; "
                      "B: CreateDevice failed: made to fail by the test; "
                      "C: CreateDevice failed: made to fail by the test (D3DERR_OUTOFVIDEOMEMORY) (D3DERR_NOTAVAILABLE)");
            continue;
        }
        auto device = root->Direct3DCreate()->CreateDevice(0, D3DDEVTYPE_HAL, 7, 0, p);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(recs[2]->live_devices(), 1u);
        EXPECT_EQ(recs[0]->live_devices() + recs[1]->live_devices(), 0u);
    }
}

}  // namespace
