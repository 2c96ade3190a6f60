#include "d3d/gl/gl_shaders.hpp"

namespace d3d::gl::shaders {

// What both vertex shaders read and hand on: attribute 0 is the position,
// 1 the diffuse colour (in RGBA order through BGRA_COLOUR, gl_dialect.hpp),
// 2 the texture coordinates.
#define ZARVO_VERTEX_PRELUDE                          \
    "layout(location = 1) in vec4 fetched_diffuse;\n" \
    "#define diffuse BGRA_COLOUR(fetched_diffuse)\n"  \
    "layout(location = 2) in vec2 uv;\n"              \
    "out vec4 colour;\n"                              \
    "out vec2 texcoord;\n"                            \
    "invariant gl_Position;\n"

// Format 450: the matrix is the row-vector world * view * projection,
// uploaded as it is stored, so that GLSL's column-major reading makes
// `matrix * v` the row-vector product. Clip depth runs 0..w; OpenGL's runs
// -w..w. With lighting on and no lights the lit colour is black.
const char* const lit_vertex = ZARVO_VERTEX_PRELUDE R"(
layout(location = 0) in vec3 position;
uniform mat4 world_view_projection;
uniform bool lighting;
void main() {
    vec4 p = world_view_projection * vec4(position, 1.0);
    gl_Position = vec4(p.x, p.y, 2.0 * p.z - p.w, p.w);
    colour = lighting ? vec4(0.0, 0.0, 0.0, diffuse.a) : diffuse;
    texcoord = uv;
}
)";

// Format 452: x and y in target pixels with y down, z depth 0..1, and the
// reciprocal of w, kept for perspective-correct interpolation.
const char* const screen_vertex = ZARVO_VERTEX_PRELUDE R"(
layout(location = 0) in vec4 position;
uniform vec2 target_size;
void main() {
    float w = position.w != 0.0 ? 1.0 / position.w : 1.0;
    vec2 ndc = vec2(position.x / target_size.x * 2.0 - 1.0, 1.0 - position.y / target_size.y * 2.0);
    gl_Position = vec4(ndc * w, (2.0 * position.z - 1.0) * w, w);
    colour = diffuse;
    texcoord = uv;
}
)";
#undef ZARVO_VERTEX_PRELUDE

// Texture stage 0 as the original sets it up by default: colour is texture
// times diffuse, alpha is the texture's; with no texture, the diffuse colour.
const char* const stage0_fragment = R"(in vec4 colour;
in vec2 texcoord;
uniform sampler2D picture;
uniform bool textured;
out vec4 result;
void main() {
    if (textured) {
        vec4 t = texture(picture, texcoord);
        result = vec4(t.rgb * colour.rgb, t.a);
    } else {
        result = colour;
    }
}
)";

// Present, when the window has the target's size: the target's texels as
// they are, drawn over the window by a program of the device's own (a blit
// between the two formats costs as much to draw and is compiled afresh in
// every process; this program is kept in the driver's shader cache).
const char* const present_vertex = R"(void main() {
    gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const present_fragment = R"(uniform sampler2D target;
uniform ivec2 origin;
out vec4 result;
void main() {
    result = texelFetch(target, ivec2(gl_FragCoord.xy) - origin, 0);
}
)";

// Present into a letterbox of another size than the target's: the target
// sampled linearly over the box, as a linear blit samples it (a blit's own
// shaders are compiled afresh in every process; these are kept in the
// driver's shader cache). Made the first time a present needs it.
const char* const scaled_present_vertex = R"(out vec2 uv;
void main() {
    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const scaled_present_fragment = R"(in vec2 uv;
uniform sampler2D target;
out vec4 result;
void main() {
    result = texture(target, uv);
}
)";

}  // namespace d3d::gl::shaders
