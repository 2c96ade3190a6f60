// The game's state as exact text: every value the model, the camera, the
// mouse, the window and the recording device keep, floats and doubles as
// the hex of their bits, so that two builds agree on the text only when they
// agree bit for bit. The cubies' vertices (2,916 floats) go in as a digest
// of their bits; the raw form lists them one cubie a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace harness {
class headless_game;
}

namespace crosscheck {

// FNV-1a over bytes, 64 bits: a digest both builds compute alike.
class digest {
public:
    void add(std::string_view bytes);
    void add_word(uint32_t word);
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

std::string hex(uint64_t value, int digits);
std::string bits_of(float f);
std::string bits_of(double d);

// The state lines of a game that is running or has ended, each ending in
// '\n'. raw_vertices adds a line of bits per cubie after the digest.
std::string state_text(harness::headless_game& game, bool raw_vertices);

// The digest of the 27 cubies' vertex positions as stored.
uint64_t vertex_digest();

}  // namespace crosscheck
