// Compares two pictures of the game in steps of its 16-bit colour: the
// device's targets (.target: 1024x768 R5G6B5 values, rows top down, as
// first_frames writes them) or screenshots (binary PPM), whose 8-bit
// channels are taken back to 5, 6 and 5 bits. Direct3D 9 and OpenGL may
// round a colour to neighbouring 16-bit values, and point sampling may tie
// differently on a texel's edge; anything more is a fault.
//
//   step_compare A B [ALLOWED_PER_10000]
//
// Prints "P of N pixels more than one 16-bit step off (largest S steps),
// D differ at all" and answers 0 when P is at most ALLOWED_PER_10000
// (default 1, i.e. 0.01 %) of N in ten thousand, 1 when more, 2 when the
// pictures cannot be read or differ in size.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct rgb565 {
    int r, g, b;
};

struct picture {
    int width = 0, height = 0;
    std::vector<rgb565> pixels;
};

int to_bits(int v8, int top) { return static_cast<int>(std::lround(v8 * top / 255.0)); }

bool read(const std::string& path, picture& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ppm = bytes.size() > 2 && bytes[0] == 'P' && bytes[1] == '6';
    if (!ppm) {
        if (bytes.size() != 1024u * 768u * 2u) return false;
        out.width = 1024;
        out.height = 768;
        for (size_t i = 0; i < bytes.size(); i += 2) {
            const int v = bytes[i] | (bytes[i + 1] << 8);
            out.pixels.push_back({v >> 11, (v >> 5) & 0x3F, v & 0x1F});
        }
        return true;
    }
    // "P6 <width> <height> <max>" and one blank, then the pixels.
    size_t at = 2;
    int fields[3] = {0, 0, 0};
    for (int& f : fields) {
        while (at < bytes.size() && std::isspace(bytes[at])) ++at;
        while (at < bytes.size() && std::isdigit(bytes[at])) f = f * 10 + (bytes[at++] - '0');
    }
    ++at;
    out.width = fields[0];
    out.height = fields[1];
    if (fields[2] != 255 || bytes.size() - at != static_cast<size_t>(out.width) * out.height * 3) return false;
    for (size_t i = at; i < bytes.size(); i += 3)
        out.pixels.push_back({to_bits(bytes[i], 31), to_bits(bytes[i + 1], 63), to_bits(bytes[i + 2], 31)});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: step_compare A B [ALLOWED_PER_10000]" << std::endl;
        return 2;
    }
    const long allowed_per_10000 = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 1;
    picture a, b;
    if (!read(argv[1], a) || !read(argv[2], b)) {
        std::cerr << "step_compare: cannot read " << argv[1] << " or " << argv[2] << std::endl;
        return 2;
    }
    if (a.width != b.width || a.height != b.height) {
        std::cerr << "step_compare: the pictures differ in size" << std::endl;
        return 2;
    }
    size_t off = 0, differ = 0;
    int largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const rgb565 p = a.pixels[i], q = b.pixels[i];
        const int steps = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        differ += steps > 0;
        off += steps > 1;
        largest = std::max(largest, steps);
    }
    std::cout << off << " of " << a.pixels.size() << " pixels more than one 16-bit step off (largest " << largest
              << " steps), " << differ << " differ at all" << std::endl;
    return off * 10000 <= a.pixels.size() * static_cast<size_t>(allowed_per_10000) ? 0 : 1;
}
