/*
 * Turns signed distances into pixels. The shape builders each return a closure giving the distance
 * and a box around it; visit samples that closure at the centres of the pixels near the box, and
 * lay_over blends the paint into pixels_ and alpha_. fill and shadow differ mainly in how they
 * turn a distance into an opacity, and later calls cover earlier ones, so callers work from back
 * to front. An empty alpha_ is what marks a canvas as opaque. Colours stay unclamped doubles until
 * to_rgb8 rounds them for output.
 */
#include "canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace assets {

colour to_colour(rgb8 c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }
colour operator*(colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }
colour operator+(colour a, colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
colour mix(colour a, colour b, double t) { return a * (1.0 - t) + b * t; }

rgb8 to_rgb8(colour c) {
    const auto channel = [](double v) {
        // Clamping must come before the cast: 1.2 would give 306, which wraps to 50 in eight bits,
        // where a bright highlight should stay at 255.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

double smoothstep(double edge0, double edge1, double x) {
    // The edges must differ, as their gap is the divisor.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

namespace {

double segment_distance(point p, point a, point b) {
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double len2 = abx * abx + aby * aby;
    // A segment of no length takes t = 0, avoiding 0/0 and measuring to a; stroke relies on this
    // to start from a single point. The clamp stops at the segment's ends, which makes pen ends
    // round.
    const double t = len2 == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * abx), p.y - (a.y + t * aby));
}

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    // Casting to unsigned first lets negative coordinates and overflowing products wrap in a
    // defined way, so a seed gives the same noise everywhere.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Maps hash 0 to -1 and the largest, 4294967295, to 1.
double lattice(int32_t x, int32_t y, uint32_t seed) { return hash(x, y, seed) / 2147483647.5 - 1.0; }

}  // namespace

double value_noise(double x, double y, uint32_t seed) {
    // floor, not truncation, keeps cells even across zero: -0.25 lies in cell -1 at fraction 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const double tx = smoothstep(0.0, 1.0, x - fx), ty = smoothstep(0.0, 1.0, y - fy);
    const double top = lattice(ix, iy, seed) * (1 - tx) + lattice(ix + 1, iy, seed) * tx;
    const double bottom = lattice(ix, iy + 1, seed) * (1 - tx) + lattice(ix + 1, iy + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

shape rounded_rect(double left, double top, double right, double bottom, double corner) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Half extents of an inner box, shrunk by corner; subtracting corner from the distance to it
    // grows it back with rounded corners. With half extents 385 by 356 and corner 34, the middle
    // gives -322 - 34 = -356, the way to the nearest edge.
    const double hx = (right - left) / 2 - corner, hy = (bottom - top) / 2 - corner;
    return {[=](point p) {
                const double qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
                const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
                return outside + std::min(std::max(qx, qy), 0.0) - corner;
            },
            left, top, right, bottom};
}

shape convex_polygon(std::vector<point> corners) {
    double area = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const point a = corners[i], b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum's sign tells the turning order, and turn flips the edge normals so that they point
    // outwards for either order.
    const double turn = area > 0 ? 1.0 : -1.0;
    shape s{nullptr, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const point c : corners) {
        s.left = std::min(s.left, c.x), s.right = std::max(s.right, c.x);
        s.top = std::min(s.top, c.y), s.bottom = std::max(s.bottom, c.y);
    }
    // Largest distance outside any edge's line: exact inside and along the
    // edges, which is all a fill and a bevel need.
    s.distance = [corners = std::move(corners), turn](point p) {
        double d = -1e300;
        for (size_t i = 0; i < corners.size(); ++i) {
            const point a = corners[i], b = corners[(i + 1) % corners.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double nx = turn * (b.y - a.y) / len, ny = -turn * (b.x - a.x) / len;
            // Past a corner this is less than the true distance, so a polygon grown by offset
            // keeps sharp corners.
            d = std::max(d, (p.x - a.x) * nx + (p.y - a.y) * ny);
        }
        return d;
    };
    return s;
}

shape stroke(std::vector<point> points, double width, bool closed) {
    // Repeating the first point lets the segment loop draw the closing side without a special
    // case.
    if (closed) points.push_back(points.front());
    const double r = width / 2;
    shape s{nullptr, points[0].x, points[0].y, points[0].x, points[0].y};
    for (const point c : points) {
        s.left = std::min(s.left, c.x - r), s.right = std::max(s.right, c.x + r);
        s.top = std::min(s.top, c.y - r), s.bottom = std::max(s.bottom, c.y + r);
    }
    s.distance = [points = std::move(points), r](point p) {
        double d = segment_distance(p, points[0], points[0]);
        for (size_t i = 1; i < points.size(); ++i) d = std::min(d, segment_distance(p, points[i - 1], points[i]));
        return d - r;
    };
    return s;
}

shape unite(std::vector<shape> parts) {
    shape s{nullptr, parts[0].left, parts[0].top, parts[0].right, parts[0].bottom};
    for (const shape& part : parts) {
        s.left = std::min(s.left, part.left), s.right = std::max(s.right, part.right);
        s.top = std::min(s.top, part.top), s.bottom = std::max(s.bottom, part.bottom);
    }
    s.distance = [parts = std::move(parts)](point p) {
        double d = 1e300;
        // The nearest part wins, so overlapping strokes merge without a seam: depths -2 and -3
        // give -3.
        for (const shape& part : parts) d = std::min(d, part.distance(p));
        return d;
    };
    return s;
}

shape offset(const shape& s, double amount) {
    // Lowering every distance moves the outline outwards: a point 3 outside, grown by 5, reads -2.
    // The closure holds its own copy of the distance function, so s may be a temporary.
    return {[d = s.distance, amount](point p) { return d(p) - amount; }, s.left - amount, s.top - amount,
            s.right + amount, s.bottom + amount};
}

shape moved(const shape& s, double dx, double dy) {
    return {[d = s.distance, dx, dy](point p) { return d({p.x - dx, p.y - dy}); }, s.left + dx, s.top + dy,
            s.right + dx, s.bottom + dy};
}

canvas::canvas(int width, int height, colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

canvas canvas::transparent(int width, int height) {
    canvas c(width, height, {});
    c.alpha_.assign(c.pixels_.size(), 0.0);
    return c;
}

// Calls visit_pixel(index, centre, distance) for every pixel within reach
// of the shape's box.
template <typename Visit>
void canvas::visit(const shape& s, double reach, Visit visit_pixel) {
    // Clips the box to the canvas; a shape wholly outside leaves an empty range and visits
    // nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.left - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(s.top - reach)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(s.right + reach)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(s.bottom + reach)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const point centre{x + 0.5, y + 0.5};
            visit_pixel(static_cast<size_t>(y) * width_ + x, centre, s.distance(centre));
        }
}

void canvas::lay_over(size_t i, colour c, double k) {
    colour& pixel = pixels_[i];
    if (alpha_.empty()) {
        pixel = mix(pixel, c, k);
        return;
    }
    // Straight (not premultiplied) colour: what shows through keeps its
    // share a (1 - k) of the result.
    const double below = alpha_[i] * (1.0 - k), a = k + below;
    if (a > 0) pixel = (c * k + pixel * below) * (1.0 / a);
    alpha_[i] = a;
}

void canvas::fill(const shape& s, const std::function<colour(point, double)>& paint) {
    visit(s, 1.0, [&](size_t i, point centre, double d) {
        // A centre on the outline gets half coverage, one half a pixel inside gets full, and one
        // at 0.2 outside gets 0.3.
        const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
        if (coverage > 0) lay_over(i, paint(centre, d), coverage);
    });
}

void canvas::fill(const shape& s, colour c) {
    fill(s, [c](point, double) { return c; });
}

void canvas::shadow(const shape& s, double softness, double strength) {
    visit(s, softness + 1, [&](size_t i, point, double d) {
        // Full strength is reached softness / 2 inside the outline and zero at softness beyond it,
        // hence the reach above. On the outline itself about 74% of strength remains. softness
        // must be above zero.
        lay_over(i, colour{}, strength * (1.0 - smoothstep(-softness / 2, softness, d)));
    });
}

void canvas::paint_all(const std::function<colour(point)>& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) at(x, y) = paint({x + 0.5, y + 0.5});
    // Filled with ones rather than emptied, so the canvas still saves with an alpha channel.
    if (!alpha_.empty()) std::fill(alpha_.begin(), alpha_.end(), 1.0);
}

void canvas::save_bmp(const std::filesystem::path& file) const {
    // BGR24 lays a pixel out as blue, green, red in memory; BGRA32 the same
    // with alpha after them, which SDL writes as a BMP with an alpha mask.
    const bool with_alpha = !alpha_.empty();
    const int bytes = with_alpha ? 4 : 3;
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 8 * bytes,
                                       with_alpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24),
        SDL_FreeSurface);
    if (!surface) throw std::runtime_error(file.string() + ": cannot make a picture: " + SDL_GetError());
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond width times bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            uint8_t* texel = row + static_cast<ptrdiff_t>(bytes) * x;
            const rgb8 c = to_rgb8(at(x, y));
            texel[0] = c.b, texel[1] = c.g, texel[2] = c.r;
            if (with_alpha) texel[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha(x, y), 0.0, 1.0) * 255.0));
        }
    }
    if (SDL_SaveBMP(surface.get(), file.string().c_str()) != 0)
        throw std::runtime_error(file.string() + ": cannot write: " + SDL_GetError());
}

std::vector<uint8_t> canvas::keyed_rgb(rgb8 key) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // An opaque canvas reports alpha 1, so it never yields the key. Pixels at 0.5 or more
            // keep their full colour, unblended, which leaves no key-tinted fringe.
            const rgb8 c = alpha(x, y) < 0.5 ? key : to_rgb8(at(x, y));
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return rgb;
}

}  // namespace assets
