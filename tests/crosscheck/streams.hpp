// The event streams the cross-check plays: a table of hand-picked ones that
// reach every corner of the model by name, and long random ones from the
// input tests' session generator. A stream is what to post at each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_windowing.hpp"

namespace crosscheck {

using hw = platform::headless_windowing;

struct stream {
    std::string name;
    // Posts the next frame's items to the window; answers false, posting
    // nothing, once the stream is spent.
    std::function<bool(hw& window)> post_next_frame;
};

// Quarter turns of every slice the mouse can select, both ways, from
// several sides; releases after each count of steps; orbits to the
// elevation limits and round the azimuth; mixed buttons; huge, negative,
// fractional and non-finite pointer positions; timer ticks and keys in
// the middle of a drag.
std::vector<stream> hand_picked_streams();

// A random session of at least `events` events: the hand and batch seeds
// from `seed`, with Timer1 ticks and keys among the mouse events.
stream random_stream(uint32_t seed, long long events);

}  // namespace crosscheck
