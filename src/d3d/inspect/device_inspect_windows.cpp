/*
 * Picks the reader for each call: is_d3d9 is asked first, and a device that is not Direct3D 9 goes
 * to the OpenGL helpers instead.
 */
#include "d3d/inspect/device_inspect.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/d3d9/d3d9_device.hpp"
#include "d3d/gl/gl_device.hpp"
#include "d3d/inspect/d3d9_inspect.hpp"

namespace d3d {

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? d3d9::read_target(device) : gl::read_target(device);
}

std::string describe_device(IDirect3DDevice8& device) {
    return d3d9::is_d3d9(device) ? "Direct3D 9: " + d3d9::describe(device) : "OpenGL: " + gl::describe(device);
}

}  // namespace d3d
