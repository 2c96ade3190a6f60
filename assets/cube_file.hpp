// cube.dat: the 27 cubies, 36 vertices each (12 triangles), as the game
// reads them: x, y, z and an ARGB colour written as a signed 32-bit integer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assets {

struct vertex_record {
    float x, y, z;
    int32_t colour;  // the ARGB bit pattern read as a signed number
};

inline constexpr int cubie_count = 27;
inline constexpr int vertices_per_cubie = 36;

// Cubie n sits at the place of position n: with a = n div 9 (layer along x),
// b = (n div 3) mod 3 (along z), c = n mod 3 (along y), each counted from
// the positive end, its centre is spacing * (1 - a, 1 - c, 1 - b).
//
// Each face is two triangles laid out against the texture coordinates the
// game gives by vertex index (v mod 4: (0,0), (0,-1), (-1,0), (-1,-1)).
// Those put a picture corner at vertex 0 and vertex 5 of every face and the
// two picture corners beside it at vertices 1, 2 and 3, 4; so the face's
// corners C0..C3 (in turn, counter-clockwise seen from outside) go in as
// (C0, C1, C3) and (C3, C1, C2): each triangle's right angle takes the
// picture's corner, each half of the face shows half of the picture square
// on, and a picture symmetric under turns and mirrors looks whole and
// seamless across the diagonal.
std::vector<vertex_record> build_cubies();

// One record a line, "x, y, z, colour"; raises std::runtime_error naming
// the file when it cannot be written.
void write_cube_file(const std::filesystem::path& file, const std::vector<vertex_record>& records);

}  // namespace assets
