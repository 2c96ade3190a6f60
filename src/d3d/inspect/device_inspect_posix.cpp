/*
 * Hands both queries to the OpenGL helpers without testing the device's kind, putting "OpenGL: "
 * before the description.
 */
#include "d3d/inspect/device_inspect.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/gl/gl_device.hpp"

namespace d3d {

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device) { return gl::read_target(device); }
std::string describe_device(IDirect3DDevice8& device) { return "OpenGL: " + gl::describe(device); }

}  // namespace d3d
