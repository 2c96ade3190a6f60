// A long run of random mouse events over the headless game, as the input
// tests and the soak run drive it: a random hand moving the pointer and
// pressing the buttons, and the rules the game's state keeps between frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/geometry_data.hpp"
#include "input/camera.hpp"
#include "model/flash_rotate.hpp"
#include "model/model_fixture.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "platform/windowing.hpp"

namespace input_test {

using hw = platform::headless_windowing;

// A whole number from lo to hi, each as likely, drawn the same way by every
// C++ library: the generator's sequence is the standard's own, while how a
// uniform_int_distribution uses it is the library's (the web build's
// library draws other numbers from the same seed than Linux's and
// Windows'). Draws above the last whole multiple of the range are drawn
// again, so that no number is more likely than another.
inline int draw(std::mt19937& pick, int lo, int hi) {
    const uint32_t range = static_cast<uint32_t>(hi - lo) + 1u;
    const uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    uint32_t x = 0;
    do x = static_cast<uint32_t>(pick()); while (x >= limit);
    return lo + static_cast<int>(x % range);
}

// A pointer and buttons moved at random: small moves (some with no motion,
// some exactly diagonal), now and then a jump, presses and releases of the
// three buttons, so that every button value 0..7 occurs in moves.
class random_hand {
public:
    explicit random_hand(uint32_t seed) : pick_(seed) {}

    // The next mouse event; counts what it made.
    hw::item next() {
        const int roll = uniform(0, 99);
        if (roll < 6) {
            const int16_t b = random_button();
            if ((held_ & b) == 0) {
                held_ = static_cast<int16_t>(held_ | b);
                return at(hw::mouse_down_twips(b, 0, x_, y_));
            }
        } else if (roll < 13) {
            const int16_t b = random_button();
            if ((held_ & b) != 0) {
                held_ = static_cast<int16_t>(held_ & ~b);
                ++releases;
                return hw::mouse_up_twips(b, 0, x_, y_);
            }
        }
        move_pointer();
        ++moves_with[held_];
        return at(hw::mouse_move_twips(held_, 0, x_, y_));
    }

    // Whether the last event was a move that selects a slice again: an
    // orbit step, or a clear enough move with no button. The pointer
    // arithmetic is the game's: 32-bit floats against 25 twips.
    bool last_selects() const { return last_selects_; }

    std::array<long long, 8> moves_with{};
    long long releases = 0;

private:
    int uniform(int lo, int hi) { return draw(pick_, lo, hi); }
    int16_t random_button() { return static_cast<int16_t>(1 << uniform(0, 2)); }

    void move_pointer() {
        const int kind = uniform(0, 19);
        if (kind == 0) {  // a jump anywhere on the screen
            x_ = static_cast<float>(uniform(0, 15359));
            y_ = static_cast<float>(uniform(0, 11519));
        } else if (kind == 1) {  // no motion
        } else if (kind == 2) {  // exactly diagonal
            const float d = static_cast<float>(uniform(-60, 60)) * 0.25f;
            x_ += d;
            y_ += uniform(0, 1) ? d : -d;
        } else {
            // A hand keeps going one way for a while, then turns.
            if (uniform(0, 11) == 0) {
                drift_x_ = static_cast<float>(uniform(-160, 160)) * 0.25f;
                drift_y_ = static_cast<float>(uniform(-160, 160)) * 0.25f;
            }
            x_ += drift_x_ + static_cast<float>(uniform(-40, 40)) * 0.25f;
            y_ += drift_y_ + static_cast<float>(uniform(-40, 40)) * 0.25f;
        }
    }

    hw::item at(const hw::item& it) {
        last_selects_ = false;
        if (it.kind == hw::item_kind::mouse_move) {
            const float ax = std::fabs(last_x_ - it.x), ay = std::fabs(last_y_ - it.y);
            last_selects_ = it.code == 2 || (it.code == 0 && (ax > ay + 25.0f || ax < ay - 25.0f));
        }
        last_x_ = it.x;
        last_y_ = it.y;
        return it;
    }

    std::mt19937 pick_;
    float x_ = 7680, y_ = 5760;
    float drift_x_ = 0, drift_y_ = 0;
    float last_x_ = 0, last_y_ = 0;  // the game's last position, from (0, 0)
    int16_t held_ = 0;
    bool last_selects_ = false;
};

// What a random session posts besides the hand's mouse events, in percent
// of its events: Timer1 ticks and keys other than Esc.
struct session_mix {
    int tick_percent = 0;
    int key_percent = 0;
};

// The one generator of random sessions: each frame mostly one event, now
// and then a burst of six, so that events queue behind a release that snaps
// slices 6..8; each event a tick, a key or the hand's next mouse event, by
// the mix. The hand and the batches draw from seeds of their own, so the
// same seeds give the same session.
class random_session {
public:
    random_session(uint32_t hand_seed, uint32_t batch_seed, session_mix mix = {})
        : hand(hand_seed), pick_(batch_seed), mix_(mix) {}

    // Posts one frame's events to the window.
    void post_frame(hw& window) {
        const int burst = roll(0, 4) == 0 ? 6 : 1;
        for (int i = 0; i < burst; ++i, ++posted) window.post(next());
    }

    random_hand hand;
    long long posted = 0, ticks = 0, keys = 0;

private:
    int roll(int lo, int hi) { return draw(pick_, lo, hi); }

    hw::item next() {
        if (mix_.tick_percent == 0 && mix_.key_percent == 0) return hand.next();
        const int kind = roll(0, 99);
        if (kind < mix_.tick_percent) {
            ++ticks;
            return hw::advance(150);  // one Timer1 tick
        }
        if (kind < mix_.tick_percent + mix_.key_percent) {
            ++keys;
            const int code = roll(1, 254);
            return hw::key_down(static_cast<int16_t>(code == platform::key_escape ? 255 : code));
        }
        return hand.next();
    }

    std::mt19937 pick_;
    session_mix mix_;
};

// The cubie's centre: the middle of the box round its vertices, which at
// rest is the cubie's own box.
inline std::array<double, 3> centre_of(int cubie) {
    std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int v = 0; v < 36; ++v) {
        const auto& r = geometry_data::cube_vertices(v, cubie);
        const double c[3] = {r.x, r.y, r.z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    return {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
}

// The rules between two frames: the turn state in its range, the position
// map a permutation, the selection one of the three the mouse picks and
// its list the cubies at the slice's positions (entry by entry right after
// a selection), the camera in its range, and at rest every cubie at the
// place of its position. A broken rule is a fatal failure of the test.
class session_rules {
public:
    session_rules(const random_hand& hand, double rest_tolerance)
        : hand_(hand), rest_tolerance_(rest_tolerance), last_map_(model_test::position_map_values()) {}

    void check() {
        using namespace flash_rotate;
        ++checks;
        ASSERT_GE(turn_steps, 0);
        ASSERT_LE(turn_steps, 9);
        ASSERT_EQ(turn_steps == 0, turn_direction == 0) << "turn_steps " << turn_steps;
        ASSERT_LE(std::abs(turn_direction), 1);
        std::vector<int> map = model_test::position_map_values();
        if (map != last_map_) ++map_changes, last_map_ = map;
        std::sort(map.begin(), map.end());
        for (int p = 0; p < 27; ++p) ASSERT_EQ(map[static_cast<std::size_t>(p)], p) << "position_map is no permutation";
        ASSERT_TRUE(selected_slice == 0 || selected_slice == 3 || selected_slice == 6) << selected_slice;
        ASSERT_EQ(camera::camera_azimuth % 5, 0);
        ASSERT_GE(camera::camera_azimuth, 0);
        ASSERT_LE(camera::camera_azimuth, 360);
        ASSERT_LE(std::fabs(camera::camera_elevation), 1.4);

        std::vector<int> at_positions;
        for (int p : model_test::slice_positions()[static_cast<std::size_t>(selected_slice)])
            at_positions.push_back(position_map[p]);
        std::vector<int> listed = model_test::cubie_list();
        if (hand_.last_selects()) {
            ++exact_selections;
            ASSERT_EQ(listed, at_positions);
        }
        std::sort(listed.begin(), listed.end());
        std::sort(at_positions.begin(), at_positions.end());
        ASSERT_EQ(listed, at_positions);

        if (turn_steps != 0) return;
        ++rests;
        for (int p = 0; p < 27; ++p) {
            const auto c = centre_of(position_map[p]);
            const double place[3] = {2.0 - 2 * (p / 9), 2.0 - 2 * (p % 3), 2.0 - 2 * ((p / 3) % 3)};
            for (int k = 0; k < 3; ++k) worst_rest_error = std::max(worst_rest_error, std::fabs(c[k] - place[k]));
        }
        ASSERT_LT(worst_rest_error, rest_tolerance_) << "after " << checks << " checks";
    }

    long long checks = 0, map_changes = 0, rests = 0, exact_selections = 0;
    double worst_rest_error = 0;

private:
    const random_hand& hand_;
    double rest_tolerance_;
    std::vector<int> last_map_;
};

}  // namespace input_test
