// The device's GLSL sources: the two fixed-function drawing programs (one
// vertex shader per vertex format, one fragment shader for texture stage 0)
// and Present's program.
#pragma once

namespace d3d::gl::shaders {

extern const char* const lit_vertex;      // format 450: transformed by world * view * projection
extern const char* const screen_vertex;   // format 452: pre-transformed screen vertices
extern const char* const stage0_fragment; // texture times diffuse, alpha from the texture
extern const char* const present_vertex;  // Present: a strip over the whole viewport
extern const char* const present_fragment;
extern const char* const scaled_present_vertex;  // Present into a letterbox of another size
extern const char* const scaled_present_fragment;

}  // namespace d3d::gl::shaders
