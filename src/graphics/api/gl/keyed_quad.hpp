// The fast way to draw a screen-aligned quad whose texture is mostly fully
// transparent or fully opaque, such as the frame picture with its keyed
// window: a texel of alpha 0 blended by its alpha leaves the target as it
// is, one of alpha 1 simply replaces it. So the quad is drawn only over the
// parts of the screen whose texels are not all transparent, without
// blending where they are all opaque, each part as the same two triangles
// under a scissor rectangle: every pixel drawn gets exactly the fragment the
// whole quad would have given it.
//
// Nothing here calls OpenGL; the device turns a plan into draws.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/api/picture.hpp"

namespace d3d::gl {

// What a group of texels holds in alpha: all 0, all full, or anything else.
enum class coverage : uint8_t { clear, solid, mixed };

// A texture's alpha summarised block by block, made once when the texture
// is made. A format without alpha is solid throughout.
class alpha_map {
public:
    static constexpr int block = 8;  // texels a side

    alpha_map() = default;  // an empty texture: solid
    explicit alpha_map(const picture& pic);

    bool all_solid() const { return all_solid_; }
    bool any_clear() const { return any_clear_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The texels from (x0, y0) to (x1, y1), both included and inside the
    // texture, as one.
    coverage over(int x0, int y0, int x1, int y1) const;

private:
    int width_ = 0, height_ = 0, columns_ = 0;
    bool all_solid_ = true, any_clear_ = false;
    std::vector<coverage> blocks_;  // row by row from the top
};

// A rectangle of target pixels, y down from the top row.
struct pixel_rect {
    int x, y, width, height;
    bool operator==(const pixel_rect&) const = default;
};

struct quad_plan {
    struct part {
        pixel_rect area;
        bool blend;  // false: the texels there are all opaque
    };
    std::vector<part> draws;
    // Where the quad lies over texels that are all transparent: nothing is
    // drawn there. A depth-tested quad would still have written its depth
    // (the quad's own z) there; the device owes that.
    std::vector<pixel_rect> skipped;
    float depth = 0;  // the quad's z
};

// One pre-transformed vertex: position in target pixels, z, 1/w, texture
// coordinates.
struct quad_corner {
    float x, y, z, rhw, u, v;
};

// The plan for a triangle strip of these four corners over a target of
// the given size, or nothing when the quad is not one this can split: the
// corners must make an axis-aligned rectangle with the strip's diagonal
// from the second corner to the third, share z and 1/w, and map the
// texture onto it affinely without wrapping where it matters.
std::optional<quad_plan> plan_keyed_quad(const quad_corner (&corners)[4], const alpha_map& alpha, int target_width,
                                         int target_height);

}  // namespace d3d::gl
