// The overlay quad's four screen vertices: the framing picture over the
// whole 1024x768 back buffer.
#include <cstdint>

#include "graphics/geometry_data.hpp"

namespace geometry_data {

screen_vertex make_screen_vertex(float sx, float sy, float sz, float rhw, uint32_t diffuse, uint32_t specular,
                                 float tu, float tv) {
    return screen_vertex{sx, sy, sz, rhw, diffuse, specular, tu, tv};
}

void build_overlay() {
    // White from red, green and blue 255; its alpha byte stays 0.
    const uint32_t white = 255u + 256u * 255u + 65536u * 255u;
    overlay_vertices[0] = make_screen_vertex(0, 0, 0, 1.0f, white, 0, 0, 0);
    overlay_vertices[1] = make_screen_vertex(0, 768, 0, 1.0f, white, 0, 0, 1);
    overlay_vertices[2] = make_screen_vertex(1024, 0, 0, 1.0f, white, 0, 1, 0);
    overlay_vertices[3] = make_screen_vertex(1024, 768, 0, 1.0f, white, 0, 1, 1);
}

}  // namespace geometry_data
