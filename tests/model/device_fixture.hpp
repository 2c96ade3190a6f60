// The model tests that turn slices need a device for the cubie buffers: the
// recording device, standing in initialize::device, with the 27 boxes loaded
// and a buffer made for each of them as loading does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "cube_geometry.hpp"
#include "d3d/headless/headless_device.hpp"
#include "d3d/backend.hpp"
#include "graphics/initialize.hpp"
#include "model_fixture.hpp"

namespace model_test {

class device_fixture : public model_fixture {
protected:
    void SetUp() override {
        model_fixture::SetUp();
        rec = d3d::headless::install();
        initialize::dx_root = d3d::create_dx_root();
        initialize::direct3d_object = initialize::dx_root->Direct3DCreate();
        d3d::D3DPRESENT_PARAMETERS params{1024, 768, d3d::D3DFMT_R5G6B5, 1, d3d::D3DMULTISAMPLE_NONE,
                                          d3d::D3DSWAPEFFECT_FLIP, 7, 0, 1, d3d::D3DFMT_D16, 0, 0,
                                          d3d::D3DPRESENT_INTERVAL_IMMEDIATE};
        initialize::device = initialize::direct3d_object->CreateDevice(
            d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, 7, d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING, params);
        load_puzzle();
    }
    void TearDown() override {
        model_fixture::TearDown();  // releases the buffers and the device
        d3d::install_backend(nullptr);
    }

    // The boxes, a fresh buffer for each of the 27 cubies, an empty log.
    void load_puzzle() {
        load_boxes();
        for (int c = 0; c < 27; ++c) geometry_data::refresh_cubie_buffer(c);
        rec->clear_log();
    }

    // One step of slice s: the signed factor in the place of the slice's
    // axis, u and w in the other two (the game passes 1 there).
    static void step(int slice, int16_t sign, int16_t u = 1, int16_t w = 1) {
        if (slice < 3) flash_rotate::rotate_slice_step(sign, u, w);
        else if (slice < 6) flash_rotate::rotate_slice_step(u, sign, w);
        else flash_rotate::rotate_slice_step(u, w, sign);
    }

    static bool in_slice(int cubie) {
        for (int i = 0; i < 9; ++i)
            if (flash_rotate::slice_cubies[i] == cubie) return true;
        return false;
    }

    std::shared_ptr<d3d::headless::recorder> rec;
};

}  // namespace model_test
