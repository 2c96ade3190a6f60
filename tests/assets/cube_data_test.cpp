// The generated cube.dat: the count of values, where each cubie sits, that
// each is a closed box, the colours of its faces, and how its triangles
// meet the texture coordinates the game hands out by vertex index.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/data_files.hpp"

namespace {

using data_files::vertex;
using vec = std::array<double, 3>;

vec position(const vertex& v) { return {v.x, v.y, v.z}; }
vec minus(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec cross(const vec& a, const vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct rgb {
    int r, g, b;
};
rgb channels(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }
double distance(rgb a, rgb b) { return std::hypot(a.r - b.r, a.g - b.g, a.b - b.b); }
bool dark(rgb c) { return std::max({c.r, c.g, c.b}) <= 48; }

// The face plane a triangle lies in: its axis, and +1 or -1 for the side of
// the cubie it faces; axis -1 when it lies in no face plane of the box.
struct face_plane {
    int axis = -1, sign = 0;
};

class CubeFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { records_ = new std::vector<vertex>(data_files::read_cube_file()); }
    static void TearDownTestSuite() { delete records_; }

    static const vertex& at(int cubie, int v) { return (*records_)[static_cast<size_t>(cubie) * 36 + v]; }

    // Smallest and largest coordinate of the cubie's vertices on each axis.
    static std::pair<vec, vec> bounds(int cubie) {
        vec lo = position(at(cubie, 0)), hi = lo;
        for (int v = 0; v < 36; ++v)
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], position(at(cubie, v))[k]), hi[k] = std::max(hi[k], position(at(cubie, v))[k]);
        return {lo, hi};
    }

    static face_plane plane_of(int cubie, int triangle) {
        const auto [lo, hi] = bounds(cubie);
        for (int k = 0; k < 3; ++k)
            for (const int sign : {1, -1}) {
                const double wall = sign > 0 ? hi[k] : lo[k];
                bool all = true;
                for (int i = 0; i < 3; ++i) all = all && position(at(cubie, 3 * triangle + i))[k] == wall;
                if (all) return {k, sign};
            }
        return {};
    }

    static std::vector<vertex>* records_;
};
std::vector<vertex>* CubeFile::records_ = nullptr;

TEST_F(CubeFile, HoldsExactly3888NumbersOfTheRightKinds) {
    // 27 cubies of 36 vertices of four values; the suite's reader has also
    // refused anything that is not a number and colours outside the signed
    // 32-bit range. The coordinates must be finite and of the puzzle's size.
    EXPECT_EQ(data_files::tokens(data_files::data_dir() / "cube.dat").size(), 3888u);
    ASSERT_EQ(records_->size(), 972u);
    for (const vertex& v : *records_)
        for (const double c : {v.x, v.y, v.z}) {
            ASSERT_TRUE(std::isfinite(c));
            EXPECT_LT(std::abs(c), 10.0);
        }
}

TEST_F(CubeFile, EachCubieSitsAtThePlaceOfItsPosition) {
    for (int n = 0; n < 27; ++n) {
        SCOPED_TRACE("cubie " + std::to_string(n));
        // Layers along x, z and y, counted from the positive end; the middle
        // cubie on the origin and the centres 2 apart.
        const int a = n / 9, b = (n / 3) % 3, c = n % 3;
        const vec expected = {2.0 - 2 * a, 2.0 - 2 * c, 2.0 - 2 * b};
        const auto [lo, hi] = bounds(n);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((lo[k] + hi[k]) / 2, expected[k], 1e-5) << "axis " << k;
            // A cube, smaller than the spacing so a gap shows, but not by much.
            const double side = hi[k] - lo[k];
            EXPECT_NEAR(side, hi[0] - lo[0], 1e-5);
            EXPECT_GT(side, 1.6);
            EXPECT_LT(side, 1.99);
        }
    }
}

TEST_F(CubeFile, EachCubieIsAClosedBoxOfTwelveTriangles) {
    for (int n = 0; n < 27; ++n) {
        SCOPED_TRACE("cubie " + std::to_string(n));
        const auto [lo, hi] = bounds(n);
        const vec centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        std::set<vec> corners;
        std::map<std::pair<vec, vec>, int> edge_uses;
        std::map<std::pair<int, int>, int> triangles_per_face;
        for (int t = 0; t < 12; ++t) {
            SCOPED_TRACE("triangle " + std::to_string(t));
            const vec p[3] = {position(at(n, 3 * t)), position(at(n, 3 * t + 1)), position(at(n, 3 * t + 2))};
            for (const vec& q : p) {
                for (int k = 0; k < 3; ++k) EXPECT_TRUE(q[k] == lo[k] || q[k] == hi[k]) << "not a box corner";
                corners.insert(q);
            }
            const vec normal = cross(minus(p[1], p[0]), minus(p[2], p[0]));
            const double twice_area = std::sqrt(dot(normal, normal));
            EXPECT_GT(twice_area, 1.0) << "degenerate";
            // Wound the same way round seen from outside.
            const vec middle = {(p[0][0] + p[1][0] + p[2][0]) / 3, (p[0][1] + p[1][1] + p[2][1]) / 3,
                                (p[0][2] + p[1][2] + p[2][2]) / 3};
            EXPECT_GT(dot(normal, minus(middle, centre)), 0.0) << "faces inwards";
            const face_plane f = plane_of(n, t);
            EXPECT_GE(f.axis, 0) << "not on a face of the box";
            ++triangles_per_face[{f.axis, f.sign}];
            for (int i = 0; i < 3; ++i) {
                const vec& u = p[i];
                const vec& w = p[(i + 1) % 3];
                ++edge_uses[std::minmax(u, w)];
            }
        }
        EXPECT_EQ(corners.size(), 8u);
        EXPECT_EQ(triangles_per_face.size(), 6u);
        for (const auto& [face, count] : triangles_per_face) EXPECT_EQ(count, 2) << "face " << face.first;
        // Closed: every edge belongs to exactly two triangles (12 cube edges
        // and 6 face diagonals).
        EXPECT_EQ(edge_uses.size(), 18u);
        for (const auto& [edge, uses] : edge_uses) EXPECT_EQ(uses, 2);
    }
}

TEST_F(CubeFile, OuterFacesTakeTheirSidesColourAndInnerFacesAreDark) {
    std::map<std::pair<int, int>, std::set<uint32_t>> side_colours;
    for (int n = 0; n < 27; ++n)
        for (int t = 0; t < 12; ++t) {
            SCOPED_TRACE("cubie " + std::to_string(n) + " triangle " + std::to_string(t));
            const uint32_t colour = at(n, 3 * t).argb;
            EXPECT_EQ(at(n, 3 * t + 1).argb, colour);
            EXPECT_EQ(at(n, 3 * t + 2).argb, colour);
            EXPECT_EQ(colour >> 24, 0xFFu) << "opaque";
            const face_plane f = plane_of(n, t);
            ASSERT_GE(f.axis, 0);
            // On the puzzle's surface when the cubie is in the outermost
            // layer on that side.
            const double wall = f.sign * position(at(n, 3 * t))[f.axis];
            if (wall > 2.5) {
                side_colours[{f.axis, f.sign}].insert(colour);
                EXPECT_FALSE(dark(channels(colour)));
            } else {
                EXPECT_TRUE(dark(channels(colour))) << std::hex << colour;
            }
        }
    ASSERT_EQ(side_colours.size(), 6u);
    std::vector<rgb> sides;
    for (const auto& [side, colours] : side_colours) {
        EXPECT_EQ(colours.size(), 1u) << "side " << side.first << (side.second > 0 ? "+" : "-");
        sides.push_back(channels(*colours.begin()));
    }
    for (size_t i = 0; i < sides.size(); ++i)
        for (size_t j = i + 1; j < sides.size(); ++j) EXPECT_GT(distance(sides[i], sides[j]), 90.0) << i << ", " << j;
}

// The game gives vertex v the texture coordinates (0,0), (0,-1), (-1,0),
// (-1,-1) for v mod 4 = 0..3. Each triangle then takes three corners of the
// picture, one of them between the other two; putting that one at the
// triangle's right angle shows each half of the face as half of the picture,
// square on, with the picture's edges along the face's edges.
TEST_F(CubeFile, TrianglesTakeThePicturesCornerAtTheirRightAngle) {
    constexpr double texture[4][2] = {{0, 0}, {0, -1}, {-1, 0}, {-1, -1}};
    for (int n = 0; n < 27; ++n)
        for (int t = 0; t < 12; ++t) {
            SCOPED_TRACE("cubie " + std::to_string(n) + " triangle " + std::to_string(t));
            int corner = -1;
            for (int i = 0; i < 3; ++i) {
                const auto& here = texture[(3 * t + i) % 4];
                const auto& next = texture[(3 * t + (i + 1) % 3) % 4];
                const auto& last = texture[(3 * t + (i + 2) % 3) % 4];
                const bool shares_u = here[0] == next[0] || here[0] == last[0];
                const bool shares_v = here[1] == next[1] || here[1] == last[1];
                if (shares_u && shares_v) corner = i;
            }
            ASSERT_GE(corner, 0);
            const vec p = position(at(n, 3 * t + corner));
            const vec leg1 = minus(position(at(n, 3 * t + (corner + 1) % 3)), p);
            const vec leg2 = minus(position(at(n, 3 * t + (corner + 2) % 3)), p);
            EXPECT_NEAR(dot(leg1, leg2), 0.0, 1e-6);
            EXPECT_NEAR(dot(leg1, leg1), dot(leg2, leg2), 1e-5);
        }
}

}  // namespace
