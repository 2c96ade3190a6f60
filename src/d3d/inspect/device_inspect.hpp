// What tests and benchmarks read of whichever device draws, built into a
// room only they link, never into the game: its offscreen target as R5G6B5
// values, top row first; what it is ("Direct3D 9: <adapter>", "OpenGL:
// <renderer>; OpenGL <version>").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d/d3d8.hpp"

namespace d3d {

std::vector<uint16_t> read_drawn_target(IDirect3DDevice8& device);
std::string describe_device(IDirect3DDevice8& device);

}  // namespace d3d
