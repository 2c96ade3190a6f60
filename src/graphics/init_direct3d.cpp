// Bringing up the device: the objects, the full-screen 1024x768 16-bit
// device on the main window, its fixed states and projection, then the
// scene.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "d3d/d3dx8_math.hpp"
#include "d3d/result.hpp"
#include "d3d/backend.hpp"
#include "graphics/geometry_data.hpp"
#include "graphics/initialize.hpp"
#include "platform/windowing.hpp"
#include "support/error.hpp"

namespace initialize {
namespace {

template <typename T>
std::shared_ptr<T> made(std::shared_ptr<T> object, const char* what) {
    if (!object) d3d::raise(d3d::E_FAIL, std::string("no ") + what + " was made");
    return object;
}

void fill_present_params(uint32_t window) {
    present_params = {};
    present_params.BackBufferWidth = 1024;
    present_params.BackBufferHeight = 768;
    present_params.BackBufferFormat = d3d::D3DFMT_R5G6B5;
    present_params.BackBufferCount = 1;
    present_params.MultiSampleType = d3d::D3DMULTISAMPLE_NONE;
    present_params.SwapEffect = d3d::D3DSWAPEFFECT_FLIP;
    present_params.hDeviceWindow = window;
    present_params.Windowed = 0;
    present_params.EnableAutoDepthStencil = 1;
    present_params.Flags = 0;
    present_params.FullScreen_RefreshRateInHz = 0;
    present_params.FullScreen_PresentationInterval = d3d::D3DPRESENT_INTERVAL_IMMEDIATE;
}

}  // namespace

d3d::D3DVECTOR make_vector(float x, float y, float z) { return d3d::D3DVECTOR{x, y, z}; }

namespace {

// The objects, the device and the scene; false, the failure kept, when any
// step fails.
bool make_device_and_scene() {
    setup_failure.clear();
    setup_failure_kind = {};
    const char* step = "making the DirectX root object";
    try {
        dx_root = made(d3d::create_dx_root(), "DirectX root object");
        step = "making the Direct3D object";
        direct3d_object = made(dx_root->Direct3DCreate(), "Direct3D object");
        step = "making the picture loader";
        d3dx_object = made(d3d::create_d3dx(), "picture loader");
        // The pictures are decoded while the device waits for the window
        // system and builds its programs.
        read_ahead_pictures();

        const uint32_t window = platform::host().window_handle();
        fill_present_params(window);
        // A 16-bit depth buffer where the display has one for this back
        // buffer; without it the device is tried all the same.
        if (direct3d_object->CheckDeviceFormat(d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, d3d::D3DFMT_R5G6B5,
                                               d3d::D3DUSAGE_DEPTHSTENCIL, d3d::D3DRTYPE_SURFACE,
                                               d3d::D3DFMT_D16) == d3d::D3D_OK)
            present_params.AutoDepthStencilFormat = d3d::D3DFMT_D16;

        step = "making the 1024x768 full-screen 16-bit device";
        device = made(direct3d_object->CreateDevice(d3d::D3DADAPTER_DEFAULT, d3d::D3DDEVTYPE_HAL, window,
                                                    d3d::D3DCREATE_SOFTWARE_VERTEXPROCESSING, present_params),
                      "device");

        step = "setting the device's fixed states";
        device->SetVertexShader(geometry_data::cube_vertex_format);
        device->SetRenderState(d3d::D3DRS_LIGHTING, 0);
        device->SetRenderState(d3d::D3DRS_CULLMODE, d3d::D3DCULL_NONE);
        device->SetRenderState(d3d::D3DRS_ZENABLE, d3d::D3DZB_TRUE);

        step = "setting the projection";
        const float pi = 3.1415927f;
        const float field_of_view = pi / 4.0f;
        // Aspect 1, not 4:3: the picture is stretched across the screen.
        d3d::D3DXMatrixPerspectiveFovLH(&projection_matrix, field_of_view, 1.0f, 0.1f, 500.0f);
        device->SetTransform(d3d::D3DTS_PROJECTION, projection_matrix);
    } catch (const support::error& e) {
        setup_failure = std::string(step) + " failed: " + e.text();
        setup_failure_kind = e.failure();
        return false;
    } catch (const std::exception& e) {
        setup_failure = std::string(step) + " failed: " + e.what();
        return false;
    }
    return load_scene();
}

}  // namespace

bool init_direct3d() {
    // Whatever way the set-up ends, no picture is still being read after it.
    // Where the session ends it midway (raised through here), the reading
    // is left to end with the process.
    const bool made = make_device_and_scene();
    if (d3dx_object) d3dx_object->ForgetReadAhead();
    return made;
}

}  // namespace initialize
