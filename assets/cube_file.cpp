#include "cube_file.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string>

#include "parameters.hpp"

namespace assets {
namespace {

using vec3 = std::array<double, 3>;

int32_t argb(rgb8 c) {
    return std::bit_cast<int32_t>(0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | uint32_t{c.b});
}

// The side colour of the face whose outward normal runs along axis (0 x,
// 1 y, 2 z) towards sign.
rgb8 side_colour(int axis, int sign) {
    constexpr rgb8 plus[3] = {cube::colour_plus_x, cube::colour_plus_y, cube::colour_plus_z};
    constexpr rgb8 minus[3] = {cube::colour_minus_x, cube::colour_minus_y, cube::colour_minus_z};
    return sign > 0 ? plus[axis] : minus[axis];
}

vertex_record record(const vec3& p, int32_t colour) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), colour};
}

// Appends one face of the box: its four corners counter-clockwise seen from
// outside, split along the C1-C3 diagonal (see cube_file.hpp).
void add_face(std::vector<vertex_record>& out, const vec3& centre, int axis, int sign, int32_t colour) {
    const double h = cube::cubie_side / 2;
    // u, v span the face with u x v along +axis; for the negative side the
    // corners run the other way round so they still turn counter-clockwise
    // seen from outside.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    constexpr int turn[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::array<vec3, 4> corner;
    for (int i = 0; i < 4; ++i) {
        const auto& t = turn[sign > 0 ? i : (4 - i) % 4];
        corner[i] = centre;
        corner[i][axis] += sign * h;
        corner[i][u] += t[0] * h;
        corner[i][v] += t[1] * h;
    }
    for (const int i : {0, 1, 3, 3, 1, 2}) out.push_back(record(corner[i], colour));
}

void append_number(std::string& line, auto value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    line.append(text, end);
}

}  // namespace

std::vector<vertex_record> build_cubies() {
    std::vector<vertex_record> out;
    out.reserve(cubie_count * vertices_per_cubie);
    for (int n = 0; n < cubie_count; ++n) {
        // The cubie's layer along x, y and z, counted from the positive end.
        const int layer[3] = {n / 9, n % 3, (n / 3) % 3};
        vec3 centre;
        for (int axis = 0; axis < 3; ++axis) centre[axis] = cube::centre_spacing * (1 - layer[axis]);
        for (int axis = 0; axis < 3; ++axis)
            for (const int sign : {1, -1}) {
                const bool outer = layer[axis] == (sign > 0 ? 0 : 2);
                add_face(out, centre, axis, sign, argb(outer ? side_colour(axis, sign) : cube::colour_inner));
            }
    }
    return out;
}

void write_cube_file(const std::filesystem::path& file, const std::vector<vertex_record>& records) {
    std::ofstream out(file, std::ios::binary);
    std::string line;
    for (const vertex_record& r : records) {
        line.clear();
        // Shortest text that reads back as the same 32-bit float.
        append_number(line, r.x), line += ", ";
        append_number(line, r.y), line += ", ";
        append_number(line, r.z), line += ", ";
        append_number(line, r.colour), line += '\n';
        out << line;
    }
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot write");
}

}  // namespace assets
