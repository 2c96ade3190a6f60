#include "graphics/api/gl/keyed_quad.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace d3d::gl {

namespace {

coverage combined(coverage a, coverage b) { return a == b ? a : coverage::mixed; }

// What each alpha value is, as a bit to gather a block's texels by.
constexpr uint8_t saw_clear = 1, saw_solid = 2, saw_partial = 4;

coverage of_seen(uint8_t seen) {
    return seen == saw_clear ? coverage::clear : seen == saw_solid ? coverage::solid : coverage::mixed;
}

}  // namespace

alpha_map::alpha_map(const picture& pic)
    : width_(static_cast<int>(pic.width)), height_(static_cast<int>(pic.height)) {
    if (!format_has_alpha(pic.format) || pic.width == 0 || pic.height == 0) return;
    columns_ = (width_ + block - 1) / block;
    const int rows = (height_ + block - 1) / block;
    blocks_.reserve(static_cast<size_t>(columns_) * static_cast<size_t>(rows));
    // One pass over the texels in memory order, gathering what each block
    // of a band of rows has seen: the alpha bits of a block's row, ORed and
    // ANDed, say whether any is set and whether all are full.
    // Texels are little-endian values, read here eight bytes at a time.
    static_assert(std::endian::native == std::endian::little);
    const bool one_bit = pic.format == D3DFMT_A1R5G5B5;
    const size_t bpp = pic.bytes_per_texel();
    const uint64_t alpha_bits = one_bit ? 0x8000800080008000ull : 0xFF000000FF000000ull;
    const size_t texels_per_word = 8 / bpp;
    std::vector<uint8_t> seen(static_cast<size_t>(columns_));
    for (int band = 0; band < rows; ++band) {
        std::fill(seen.begin(), seen.end(), uint8_t{0});
        for (int y = band * block; y < std::min(height_, (band + 1) * block); ++y) {
            const uint8_t* row = pic.texels.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * bpp;
            for (int bx = 0; bx < columns_; ++bx) {
                const size_t first = static_cast<size_t>(bx) * block;
                const size_t count = std::min<size_t>(block, static_cast<size_t>(width_) - first);
                uint64_t any = 0, all = alpha_bits;
                size_t i = 0;
                for (; i + texels_per_word <= count; i += texels_per_word) {
                    uint64_t word;
                    std::memcpy(&word, row + (first + i) * bpp, sizeof word);
                    any |= word & alpha_bits;
                    all &= word | ~alpha_bits;
                }
                for (; i < count; ++i) {  // a narrow last block: one texel at a time
                    uint64_t word = 0;
                    std::memcpy(&word, row + (first + i) * bpp, bpp);
                    word = (word & (bpp == 4 ? 0xFFFFFFFFull : 0xFFFFull)) * (bpp == 4 ? 0x100000001ull : 0x1000100010001ull);
                    any |= word & alpha_bits;
                    all &= word | ~alpha_bits;
                }
                const bool all_full = (all & alpha_bits) == alpha_bits;
                seen[static_cast<size_t>(bx)] |= any == 0 ? saw_clear : all_full ? saw_solid : saw_partial;
            }
        }
        for (const uint8_t s : seen) blocks_.push_back(of_seen(s));
    }
    all_solid_ = std::all_of(blocks_.begin(), blocks_.end(), [](coverage c) { return c == coverage::solid; });
    any_clear_ = std::any_of(blocks_.begin(), blocks_.end(), [](coverage c) { return c == coverage::clear; });
}

coverage alpha_map::over(int x0, int y0, int x1, int y1) const {
    if (blocks_.empty()) return coverage::solid;
    coverage c = blocks_[static_cast<size_t>(y0 / block) * static_cast<size_t>(columns_) + static_cast<size_t>(x0 / block)];
    for (int by = y0 / block; by <= y1 / block; ++by)
        for (int bx = x0 / block; bx <= x1 / block; ++bx) {
            c = combined(c, blocks_[static_cast<size_t>(by) * static_cast<size_t>(columns_) + static_cast<size_t>(bx)]);
            if (c == coverage::mixed) return c;
        }
    return c;
}

namespace {

constexpr int tile = 8;  // screen pixels a side of the squares the quad is judged by

// What a square of the screen needs. `outside`: the quad covers none of it.
enum class need : uint8_t { outside, skip, plain, blended };

struct run {
    int x0, x1;  // tiles, x1 excluded
    need what;
};

// The quad's rectangle and its texture mapping, u and v affine in x and y.
struct mapping {
    double x0, y0, x1, y1;
    double u0, du_dx, du_dy, v0, dv_dx, dv_dy;
    double u(double x, double y) const { return u0 + du_dx * (x - x0) + du_dy * (y - y0); }
    double v(double x, double y) const { return v0 + dv_dx * (x - x0) + dv_dy * (y - y0); }
};

std::optional<mapping> rectangle_of(const quad_corner (&c)[4]) {
    for (const quad_corner& k : c) {
        if (!std::isfinite(k.x) || !std::isfinite(k.y) || !std::isfinite(k.u) || !std::isfinite(k.v)) return {};
        if (k.z != c[0].z || k.rhw != c[0].rhw) return {};
    }
    if (!std::isfinite(c[0].z) || !(c[0].rhw > 0) || !std::isfinite(c[0].rhw)) return {};
    // The strip's two triangles cover the rectangle when its first and last
    // corners are opposite.
    if (c[0].x == c[3].x || c[0].y == c[3].y) return {};
    const float x_lo = std::min(c[0].x, c[3].x), x_hi = std::max(c[0].x, c[3].x);
    const float y_lo = std::min(c[0].y, c[3].y), y_hi = std::max(c[0].y, c[3].y);
    const quad_corner* at[2][2] = {};  // [x high][y high]
    for (const quad_corner& k : c) {
        if ((k.x != x_lo && k.x != x_hi) || (k.y != y_lo && k.y != y_hi)) return {};
        const quad_corner*& slot = at[k.x == x_hi][k.y == y_hi];
        if (slot) return {};
        slot = &k;
    }
    const quad_corner &a = *at[0][0], &b = *at[1][0], &d = *at[0][1], &e = *at[1][1];
    // Affine: the fourth corner's coordinates follow from the other three.
    constexpr double slack = 1e-5;
    if (std::abs(double{a.u} + e.u - b.u - d.u) > slack || std::abs(double{a.v} + e.v - b.v - d.v) > slack) return {};
    const double w = double{x_hi} - x_lo, h = double{y_hi} - y_lo;
    return mapping{x_lo, y_lo, x_hi, y_hi, a.u, (double{b.u} - a.u) / w, (double{d.u} - a.u) / h,
                   a.v, (double{b.v} - a.v) / w, (double{d.v} - a.v) / h};
}

// What the tile of pixels [px0, px1) x [py0, py1) needs.
need judge(const mapping& m, const alpha_map& alpha, int px0, int py0, int px1, int py1) {
    // Pixel centres, the points the rasteriser samples.
    const double cx0 = px0 + 0.5, cy0 = py0 + 0.5, cx1 = px1 - 0.5, cy1 = py1 - 0.5;
    if (cx1 < m.x0 || cx0 > m.x1 || cy1 < m.y0 || cy0 > m.y1) return need::outside;
    // A centre on the quad's edge may fall either side of it.
    if (!(cx0 > m.x0 && cx1 < m.x1 && cy0 > m.y0 && cy1 < m.y1)) return need::blended;
    const double us[4] = {m.u(cx0, cy0), m.u(cx1, cy0), m.u(cx0, cy1), m.u(cx1, cy1)};
    const double vs[4] = {m.v(cx0, cy0), m.v(cx1, cy0), m.v(cx0, cy1), m.v(cx1, cy1)};
    // Point sampling takes the texel under each centre. The rasteriser's
    // coordinates are off by far less than a sixteenth of a texel; a centre
    // that close to a texel's edge counts the texels on both sides.
    constexpr double margin = 1.0 / 16;
    const double tx0 = std::floor(*std::min_element(us, us + 4) * alpha.width() - margin);
    const double tx1 = std::floor(*std::max_element(us, us + 4) * alpha.width() + margin);
    const double ty0 = std::floor(*std::min_element(vs, vs + 4) * alpha.height() - margin);
    const double ty1 = std::floor(*std::max_element(vs, vs + 4) * alpha.height() + margin);
    if (!(tx0 >= 0 && ty0 >= 0 && tx1 < alpha.width() && ty1 < alpha.height())) return need::blended;  // wraps
    switch (alpha.over(static_cast<int>(tx0), static_cast<int>(ty0), static_cast<int>(tx1), static_cast<int>(ty1))) {
        case coverage::clear: return need::skip;
        case coverage::solid: return need::plain;
        default: return need::blended;
    }
}

}  // namespace

std::optional<quad_plan> plan_keyed_quad(const quad_corner (&corners)[4], const alpha_map& alpha, int target_width,
                                         int target_height) {
    if (target_width <= 0 || target_height <= 0 || alpha.width() <= 0 || alpha.height() <= 0) return {};
    const std::optional<mapping> m = rectangle_of(corners);
    if (!m) return {};

    quad_plan plan;
    plan.depth = corners[0].z;
    const int columns = (target_width + tile - 1) / tile, rows = (target_height + tile - 1) / tile;
    // Runs of tiles that need the same, merged downwards while the row
    // below has the very same run.
    struct open_area {
        run r;
        int first_row;
        bool seen;
    };
    std::vector<open_area> open;
    const auto close = [&](const open_area& o, int end_row) {
        const int x = o.r.x0 * tile, y = o.first_row * tile;
        const pixel_rect area{x, y, std::min(target_width, o.r.x1 * tile) - x,
                              std::min(target_height, end_row * tile) - y};
        if (o.r.what == need::skip) plan.skipped.push_back(area);
        else plan.draws.push_back({area, o.r.what == need::blended});
    };
    std::vector<run> row_runs;
    for (int ty = 0; ty <= rows; ++ty) {
        row_runs.clear();
        for (int tx = 0; ty < rows && tx < columns; ++tx) {
            const int px0 = tx * tile, py0 = ty * tile;
            const need n = judge(*m, alpha, px0, py0, std::min(target_width, px0 + tile),
                                 std::min(target_height, py0 + tile));
            if (n == need::outside) continue;
            if (!row_runs.empty() && row_runs.back().x1 == tx && row_runs.back().what == n) ++row_runs.back().x1;
            else row_runs.push_back({tx, tx + 1, n});
        }
        for (open_area& o : open) o.seen = false;
        for (const run& r : row_runs) {
            auto same = std::find_if(open.begin(), open.end(), [&](const open_area& o) {
                return o.r.x0 == r.x0 && o.r.x1 == r.x1 && o.r.what == r.what;
            });
            if (same != open.end()) same->seen = true;
            else open.push_back({r, ty, true});
        }
        for (auto o = open.begin(); o != open.end();) {
            if (o->seen) {
                ++o;
                continue;
            }
            close(*o, ty);
            o = open.erase(o);
        }
    }
    return plan;
}

}  // namespace d3d::gl
