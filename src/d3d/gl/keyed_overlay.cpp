/*
 * Plans once which parts of a picture need drawing, then draws by that plan. plan_overlay sorts
 * the picture into squares by their alpha and joins equal neighbours into rectangles; draw issues
 * the bound quad once for each rectangle to be drawn, under a scissor. The skipped rectangles of
 * depth-tested draws pile up in owed_depth_ until settle_depth writes them or depth_cleared drops
 * them.
 */
#include "d3d/gl/keyed_overlay.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "d3d/gl/gl_api.hpp"

namespace d3d::gl {
namespace {

constexpr int square = 8;  // pixels, and texels, a side of the squares judged

// What a square needs.
enum class need : uint8_t { skip, plain, blended };

// What each square of the picture's A8R8G8B8 texels needs, row by row from
// the top. One pass over the texels in memory order, two at a time: the
// alpha bytes of a square's rows, ORed and ANDed, say whether any is set and
// whether all are full.
std::vector<need> judge_squares(const picture& pic, int columns, int rows) {
    // The alpha mask relies on this order: each texel's alpha is then the top byte of its half of
    // the word.
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t alpha_bits = 0xFF000000FF000000ull;
    const int width = static_cast<int>(pic.width), height = static_cast<int>(pic.height);
    std::vector<need> squares;
    squares.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    std::vector<uint64_t> any(static_cast<size_t>(columns)), all(static_cast<size_t>(columns));
    for (int band = 0; band < rows; ++band) {
        std::fill(any.begin(), any.end(), 0);
        std::fill(all.begin(), all.end(), alpha_bits);
        for (int y = band * square; y < std::min(height, (band + 1) * square); ++y) {
            const uint8_t* row = pic.texels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
            for (int x = 0; x < width; x += 2) {
                uint64_t word = 0;
                // With a width of 5, the texel at x = 4 has no partner, and reading 8 bytes would
                // run into the next row or past the end.
                if (x + 1 < width) {
                    std::memcpy(&word, row + static_cast<size_t>(x) * 4, 8);
                } else {  // a last odd texel counts twice
                    std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
                    word |= word << 32;
                }
                // Squares are an even number of texels wide and x is even, so a pair never
                // straddles two squares.
                const size_t c = static_cast<size_t>(x / square);
                any[c] |= word & alpha_bits;
                all[c] &= word | ~alpha_bits;
            }
        }
        // Alphas of 00 alone give skip, FF alone plain; a mix of 00 and FF, or a single 80, gives
        // blended.
        for (size_t c = 0; c < any.size(); ++c)
            squares.push_back(any[c] == 0 ? need::skip : (all[c] & alpha_bits) == alpha_bits ? need::plain : need::blended);
    }
    return squares;
}

}  // namespace

std::optional<overlay_plan> plan_overlay(const picture& pic) {
    if (!format_has_alpha(pic.format) || pic.width == 0 || pic.height == 0) return {};
    const int width = static_cast<int>(pic.width), height = static_cast<int>(pic.height);
    // Rounded up, so that a partial square at the edge counts: a width of 642 gives 81 columns,
    // the last 2 pixels wide.
    const int columns = (width + square - 1) / square, rows = (height + square - 1) / square;
    const std::vector<need> squares = judge_squares(pic, columns, rows);
    if (std::find(squares.begin(), squares.end(), need::skip) == squares.end()) return {};

    // Runs of squares that need the same, merged downwards while the row
    // below has the very same run.
    struct run {
        int x0, x1;  // squares, x1 excluded
        need what;
    };
    struct open_area {
        run r;
        int first_row;
        bool seen;
    };
    overlay_plan plan;
    std::vector<open_area> open;
    // Turns squares into pixels and cuts them at the picture's edge: at width 642, squares 80 to
    // 81 become x 640 and width 2, not 8.
    const auto close = [&](const open_area& o, int end_row) {
        const int x = o.r.x0 * square, y = o.first_row * square;
        const pixel_rect area{x, y, std::min(width, o.r.x1 * square) - x, std::min(height, end_row * square) - y};
        if (o.r.what == need::skip) plan.skipped.push_back(area);
        else plan.draws.push_back({area, o.r.what == need::blended});
    };
    std::vector<run> row_runs;
    // The extra turn at sy == rows has no runs, so it closes every area still open at the bottom.
    for (int sy = 0; sy <= rows; ++sy) {
        row_runs.clear();
        for (int sx = 0; sy < rows && sx < columns; ++sx) {
            const need n = squares[static_cast<size_t>(sy) * static_cast<size_t>(columns) + static_cast<size_t>(sx)];
            if (!row_runs.empty() && row_runs.back().what == n) ++row_runs.back().x1;
            else row_runs.push_back({sx, sx + 1, n});
        }
        for (open_area& o : open) o.seen = false;
        for (const run& r : row_runs) {
            // Both ends and the need must match. A run that grows by one square starts a new area,
            // and the old one is closed at this row.
            auto same = std::find_if(open.begin(), open.end(), [&](const open_area& o) {
                return o.r.x0 == r.x0 && o.r.x1 == r.x1 && o.r.what == r.what;
            });
            if (same != open.end()) same->seen = true;
            else open.push_back({r, sy, true});
        }
        for (auto o = open.begin(); o != open.end();) {
            if (o->seen) {
                ++o;
                continue;
            }
            close(*o, sy);
            o = open.erase(o);
        }
    }
    return plan;
}

bool is_overlay_quad(const float* v, int target_width, int target_height) {
    const float w = static_cast<float>(target_width), h = static_cast<float>(target_height);
    // x, y, u, v of each corner in strip order.
    const float corners[4][4] = {{0, 0, 0, 0}, {0, h, 0, 1}, {w, 0, 1, 0}, {w, h, 1, 1}};
    // The two colours at p[4] and p[5] are not compared: the fragment's alpha comes from the
    // texture, so they cannot upset the plan.
    for (int i = 0; i < 4; ++i) {
        const float* p = v + i * 8;
        if (p[0] != corners[i][0] || p[1] != corners[i][1] || p[2] != 0 || p[3] != 1 || p[6] != corners[i][2] ||
            p[7] != corners[i][3])
            return false;
    }
    return true;
}

void keyed_overlay::draw(const overlay_plan& plan, bool depth_tested, state_cache& cache) {
    glEnable(GL_SCISSOR_TEST);
    for (const overlay_plan::part& p : plan.draws) {
        cache.set_blending(p.blend);
        // GL's scissor counts y from the bottom: in a target 480 high, an area at y 16 of height 8
        // starts at 480 - 16 - 8 = 456.
        glScissor(p.area.x, height_ - p.area.y - p.area.height, p.area.width, p.area.height);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisable(GL_SCISSOR_TEST);
    // OpenGL writes no depth while the depth test is off, so an untested draw owes none.
    if (depth_tested) owed_depth_.insert(owed_depth_.end(), plan.skipped.begin(), plan.skipped.end());
}

void keyed_overlay::settle_depth(dialect d) {
    if (owed_depth_.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    // The clear depth stays at 0 after this, so a later clear has to set its own value.
    set_clear_depth(d, 0.0f);
    for (const pixel_rect& r : owed_depth_) {
        glScissor(r.x, height_ - r.y - r.height, r.width, r.height);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    owed_depth_.clear();
}

}  // namespace d3d::gl
