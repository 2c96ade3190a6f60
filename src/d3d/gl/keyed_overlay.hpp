// The keyed overlay: the device's fast way of drawing the game's framing
// picture over the whole target. The picture is the target's size and is
// drawn texel for pixel, so each square of 8x8 pixels shows exactly the
// texels of the same square: where those are all fully transparent,
// blending by their alpha leaves the target as it is, and the square is
// skipped; where they are all opaque it is drawn without blending. The plan
// of the parts is made once, when the texture is made; each part is the
// same quad under a scissor rectangle, so every pixel drawn gets exactly the
// fragment the whole quad would have given it. The depth a skipped part
// would have written (the quad's depth, 0) is owed and written before
// anything can see it.
//
// The device calls it at three points, and nowhere else:
//   draw()           DrawPrimitive, for the overlay quad (is_overlay_quad)
//                    over a texture with a plan, blended by its alpha and
//                    not culled; it draws the parts instead of the quad.
//   settle_depth()   before anything sees the depth buffer: a depth-tested
//                    draw, a read-back of depth.
//   depth_cleared()  Clear, which overwrites all that is owed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "d3d/gl/gl_api.hpp"
#include "d3d/gl/gl_dialect.hpp"
#include "d3d/gl/gl_state_cache.hpp"
#include "d3d/picture.hpp"

namespace d3d::gl {

// A rectangle of target pixels, y down from the top row.
struct pixel_rect {
    int x, y, width, height;
    bool operator==(const pixel_rect&) const = default;
};

struct overlay_plan {
    struct part {
        pixel_rect area;
        bool blend;  // false: the texels there are all opaque
    };
    std::vector<part> draws;
    // Where the texels are all transparent: nothing is drawn there.
    std::vector<pixel_rect> skipped;
};

// The plan for a picture drawn texel for pixel; none for a picture without
// alpha or without a single square that is all transparent (nothing to
// skip).
std::optional<overlay_plan> plan_overlay(const picture& pic);

// Whether four screen vertices (x, y, z, 1/w, two colours, u, v each: 32
// floats) are
// the overlay quad as the game makes it: a strip over the whole target of
// this size from its top left corner, down, then right, at depth 0 with
// 1/w 1, the texture's coordinates running 0 to 1 across it.
bool is_overlay_quad(const float* vertices, int target_width, int target_height);

class keyed_overlay {
public:
    explicit keyed_overlay(int target_height) : height_(target_height) {}

    // Draws the bound quad (a strip of four vertices) in the plan's parts.
    void draw(const overlay_plan& plan, bool depth_tested, state_cache& cache);
    void settle_depth(dialect d);
    void depth_cleared() { owed_depth_.clear(); }

private:
    int height_;
    std::vector<pixel_rect> owed_depth_;
};

}  // namespace d3d::gl
