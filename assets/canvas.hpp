// A small drawing surface for the generated pictures: shapes are given by
// their signed distance (negative inside, in pixels), which gives smooth
// edges, bevels and shadows from one description. A canvas is opaque, or
// starts see-through and keeps how much of each pixel has been painted (its
// alpha), for pictures that lie over something else. Saved with SDL_SaveBMP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "parameters.hpp"

namespace assets {

// A colour with channels 0..1.
struct colour {
    double r = 0, g = 0, b = 0;
};
colour to_colour(rgb8 c);
colour operator*(colour c, double k);
colour operator+(colour a, colour b);
colour mix(colour a, colour b, double t);  // a at t = 0, b at t = 1
rgb8 to_rgb8(colour c);                    // clamped, rounded to nearest

struct point {
    double x = 0, y = 0;
};

// A shape: its signed distance at a point, and the box outside which it
// surely covers nothing (so a fill visits only what it may touch).
struct shape {
    std::function<double(point)> distance;
    double left, top, right, bottom;
};

shape rounded_rect(double left, double top, double right, double bottom, double corner);
// A convex polygon; corners in either turning order.
shape convex_polygon(std::vector<point> corners);
// A pen stroke of the given width with round ends and joins along the
// points; closed joins the last point to the first.
shape stroke(std::vector<point> points, double width, bool closed = false);
shape unite(std::vector<shape> parts);
// Grown (positive) or shrunk (negative) by amount pixels.
shape offset(const shape& s, double amount);
shape moved(const shape& s, double dx, double dy);

// Smooth step 0..1 between edge0 and edge1.
double smoothstep(double edge0, double edge1, double x);

// Value noise in -1..1, smooth at a feature size of one unit.
double value_noise(double x, double y, uint32_t seed);

class canvas {
public:
    // An opaque canvas of one colour.
    canvas(int width, int height, colour fill);
    // A canvas that is see-through until painted.
    static canvas transparent(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const colour& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // 1 where a pixel is covered, 0 where nothing was painted on it.
    double alpha(int x, int y) const { return alpha_.empty() ? 1.0 : alpha_[static_cast<size_t>(y) * width_ + x]; }

    // Paints the shape, each pixel taking paint at its centre, blended by how
    // much of the pixel the shape covers (laid over what is there, so on a
    // see-through canvas the pixel becomes that much more opaque). paint
    // also gets the signed distance there.
    void fill(const shape& s, const std::function<colour(point, double distance)>& paint);
    void fill(const shape& s, colour c);
    // A soft shadow of the shape: darkens by up to strength, fading out over
    // softness pixels beyond its edge; on a see-through canvas it is black
    // of that opacity laid over what is there.
    void shadow(const shape& s, double softness, double strength);
    // Sets every pixel's colour from its centre.
    void paint_all(const std::function<colour(point)>& paint);

    // Writes a 24-bit BMP, or for a canvas made transparent a 32-bit one
    // with its alpha; raises std::runtime_error naming the file.
    void save_bmp(const std::filesystem::path& file) const;
    // The picture in 24-bit colour, rows top to bottom, each pixel's red,
    // green and blue, with the key's colour where it is less than half
    // covered.
    std::vector<uint8_t> keyed_rgb(rgb8 key) const;

private:
    template <typename Visit>
    void visit(const shape& s, double reach, Visit visit_pixel);
    // Lays colour c of opacity k over pixel i.
    void lay_over(size_t i, colour c, double k);

    int width_, height_;
    std::vector<colour> pixels_;
    std::vector<double> alpha_;  // empty for an opaque canvas
};

}  // namespace assets
