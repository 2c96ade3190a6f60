#include "crosscheck/streams.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/random_session.hpp"
#include "platform/headless/headless_windowing.hpp"
#include "platform/windowing.hpp"

namespace crosscheck {

namespace {

constexpr int16_t left = platform::button_left;
constexpr int16_t right = 2;
constexpr float far = 400.0f;   // twips: clearly past the slice choice's threshold
constexpr float step = 30.0f;   // twips: one drag or orbit step

// Builds a stream frame by frame, keeping the pointer where the last item
// left it.
class builder {
public:
    explicit builder(std::string name) : name_(std::move(name)) {}

    // Items posted together at the next frame.
    builder& batch(std::vector<hw::item> items) {
        frames_->push_back(std::move(items));
        return *this;
    }
    builder& one(const hw::item& it) { return batch({it}); }

    builder& move(int16_t buttons, float dx, float dy) {
        x_ += dx;
        y_ += dy;
        return one(hw::mouse_move_twips(buttons, 0, x_, y_));
    }
    builder& moves(int16_t buttons, int count, float dx, float dy) {
        for (int i = 0; i < count; ++i) move(buttons, dx, dy);
        return *this;
    }
    builder& down(int16_t b) { return one(hw::mouse_down_twips(b, 0, x_, y_)); }
    builder& up(int16_t b) { return one(hw::mouse_up_twips(b, 0, x_, y_)); }
    builder& at(float x, float y) {
        x_ = x;
        y_ = y;
        return one(hw::mouse_move_twips(0, 0, x_, y_));
    }
    builder& tick() { return one(hw::advance(150)); }

    // The mouse selects only slices 0, 3 and 6: an upright move selects 6,
    // a sideways one then flips between 0 and 3 (from 6 to 0).
    builder& select(int slice) {
        move(0, 0, far);
        if (slice == 6) return *this;
        move(0, far, 0);
        if (slice == 3) move(0, far, 0);
        return *this;
    }
    // n drag steps of the selected slice, one a frame; sign +1 moves the
    // pointer up (vertical slices) or right (horizontal ones).
    builder& drag(int slice, int n, int sign) {
        down(left);
        if (slice == 6) return moves(left, n, step * static_cast<float>(sign), 0);
        return moves(left, n, 0, -step * static_cast<float>(sign));
    }
    // Right-button orbit: n azimuth steps (sideways) or elevation steps.
    builder& orbit_sideways(int n, int sign) {
        down(right);
        moves(right, n, step * static_cast<float>(sign), 0);
        return up(right);
    }
    builder& orbit_upright(int n, int sign) {
        down(right);
        moves(right, n, 0, -step * static_cast<float>(sign));
        return up(right);
    }

    stream done() {
        auto frames = frames_;
        auto next = std::make_shared<std::size_t>(0);
        return {name_, [frames, next](hw& window) {
                    if (*next == frames->size()) return false;
                    for (const auto& it : (*frames)[(*next)++]) window.post(it);
                    return true;
                }};
    }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::vector<hw::item>>> frames_ =
        std::make_shared<std::vector<std::vector<hw::item>>>();
    float x_ = 7680, y_ = 5760;
};

void add_turns(std::vector<stream>& out) {
    // From the starting camera (azimuth 310) and, 5 degrees a step, from
    // both sides of each azimuth where the drag's direction turns: 360 and
    // 5, 90 and 95, 180 and 185, 270 and 275, and 0 (reached going down).
    for (const int azimuth_steps : {0, 10, 11, 28, 29, 46, 47, 64, 65, -62})
        for (const int slice : {0, 3, 6})
            for (const int sign : {1, -1}) {
                builder b("quarter turn slice " + std::to_string(slice) + (sign > 0 ? " +" : " -") + " azimuth steps " +
                          std::to_string(azimuth_steps));
                if (azimuth_steps) b.orbit_sideways(std::abs(azimuth_steps), azimuth_steps > 0 ? 1 : -1);
                b.select(slice).drag(slice, 10, sign).up(left);
                // The same slice back, and a second quarter turn of another.
                b.drag(slice, 10, -sign).up(left);
                b.select(slice == 6 ? 0 : 6).drag(slice == 6 ? 0 : 6, 20, sign).up(left);
                out.push_back(b.done());
            }
}

void add_snaps(std::vector<stream>& out) {
    // Released after each count of steps: under 5 back to rest, else on to
    // the quarter turn; each twice, once with moves queued behind the up.
    for (const int slice : {0, 3, 6})
        for (int n = 1; n <= 9; ++n)
            for (const bool queued : {false, true}) {
                builder b("snap slice " + std::to_string(slice) + " after " + std::to_string(n) +
                          (queued ? " with events queued" : ""));
                b.select(slice).drag(slice, n, n % 2 ? 1 : -1);
                if (queued)
                    b.batch({hw::mouse_up_twips(left, 0, 100, 100), hw::mouse_move_twips(0, 0, 900, 100),
                             hw::advance(150), hw::mouse_down_twips(left, 0, 900, 100),
                             hw::mouse_move_twips(left, 0, 900, 60), hw::mouse_move_twips(left, 0, 930, 60)});
                else
                    b.up(left);
                b.tick().tick();
                out.push_back(b.done());
            }
}

void add_orbits(std::vector<stream>& out) {
    out.push_back(builder("orbit to the upper elevation limit and past it")
                      .orbit_upright(20, 1).select(0).drag(0, 10, 1).up(left).done());
    out.push_back(builder("orbit to the lower elevation limit and past it")
                      .orbit_upright(20, -1).select(3).drag(3, 10, -1).up(left).done());
    out.push_back(builder("orbit from limit to limit and back")
                      .orbit_upright(15, 1).orbit_upright(31, -1).orbit_upright(17, 1).orbit_upright(3, -1).done());
    out.push_back(builder("orbit round the azimuth both ways")
                      .orbit_sideways(80, 1).orbit_sideways(150, -1).orbit_sideways(1, 1).done());
    out.push_back(builder("orbit sideways and upright mixed")
                      .orbit_sideways(7, 1).orbit_upright(5, 1).orbit_sideways(30, -1).orbit_upright(9, -1)
                      .select(6).drag(6, 10, 1).up(left).done());
}

void add_buttons(std::vector<stream>& out) {
    // Every button value in moves, a second press during a drag, ups with
    // no down, downs twice.
    builder b("mixed buttons");
    for (int16_t buttons = 0; buttons < 8; ++buttons) b.moves(buttons, 3, 37.0f, -23.0f);
    b.select(0).down(left).move(left, 0, -step).down(right).moves(3, 3, 0, -step).up(right).moves(left, 4, 0, -step);
    b.up(left).up(left).up(right).down(left).down(left).moves(left, 3, 0, step).up(left);
    b.down(4).moves(4, 3, step, step).up(4).moves(5, 2, 0, step).moves(6, 2, step, 0).moves(7, 2, step, step);
    out.push_back(b.done());
}

void add_odd_positions(std::vector<stream>& out) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, std::vector<std::pair<float, float>>>> positions = {
        {"huge", {{1e30f, 5760}, {-1e30f, 5760}, {3.4e38f, -3.4e38f}, {7680, 1e20f}, {7680, 5760}}},
        {"negative", {{-5, -5}, {-7680, -11520}, {-0.0f, 0.0f}, {-1, -200}, {-1, 200}}},
        {"fractional", {{0.1f, 0.2f}, {0.375f, 33.3f}, {1e-40f, -1e-40f}, {7680.5f, 5760.25f}, {7680.75f, 5700.125f}}},
        {"non-finite", {{inf, 5760}, {7680, -inf}, {std::numeric_limits<float>::quiet_NaN(), 5760}, {7680, 5760}}},
    };
    for (const auto& [kind, places] : positions)
        for (const int16_t buttons : {int16_t{0}, left, right}) {
            builder b(kind + " pointer positions, buttons " + std::to_string(buttons));
            b.select(buttons == right ? 0 : 6);
            if (buttons != 0) b.down(buttons);
            for (const auto& [x, y] : places) b.one(hw::mouse_move_twips(buttons, 0, x, y));
            if (buttons != 0) b.up(buttons);
            b.moves(left, 2, 0, step);
            out.push_back(b.done());
        }
}

void add_ticks_mid_drag(std::vector<stream>& out) {
    for (const int slice : {0, 6}) {
        builder b("timer ticks and keys mid-drag slice " + std::to_string(slice));
        b.select(slice).down(left);
        for (int i = 0; i < 7; ++i) {
            b.move(left, slice == 6 ? step : 0, slice == 6 ? 0 : -step).tick();
            if (i % 3 == 0) b.one(hw::advance(1000)).one(hw::key_down(static_cast<int16_t>(65 + i)));
        }
        b.batch({hw::mouse_up_twips(left, 0, 100, 100), hw::advance(150), hw::advance(150)}).tick();
        out.push_back(b.done());
    }
}

}  // namespace

std::vector<stream> hand_picked_streams() {
    std::vector<stream> out;
    out.push_back(builder("no events").done());
    add_turns(out);
    add_snaps(out);
    add_orbits(out);
    add_buttons(out);
    add_odd_positions(out);
    add_ticks_mid_drag(out);
    return out;
}

stream random_stream(uint32_t seed, long long events) {
    auto session = std::make_shared<input_test::random_session>(seed, seed ^ 0x5eed5eedu, input_test::session_mix{3, 2});
    return {"random seed " + std::to_string(seed), [session, events](hw& window) {
                if (session->posted >= events) return false;
                session->post_frame(window);
                return true;
            }};
}

}  // namespace crosscheck
