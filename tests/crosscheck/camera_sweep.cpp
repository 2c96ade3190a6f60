#include "common/bits.hpp"
#include "crosscheck/camera_sweep.hpp"

#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "crosscheck/state_digest.hpp"
#include "harness/headless_game.hpp"
#include "input/camera.hpp"
#include "input/mouse.hpp"
#include "input/mouse_blocks.hpp"
#include "shell/game_state.hpp"

namespace crosscheck {
namespace {

// A camera by its two angles; the elevation by its bits, so that two
// doubles count as one camera only when they are the same double.
using camera_key = std::pair<uint64_t, int16_t>;

camera_key current() { return {zarvo_test::bit_cast<uint64_t>(camera::camera_elevation), camera::camera_azimuth}; }

void set_camera(const camera_key& k) {
    camera::camera_elevation = zarvo_test::bit_cast<double>(k.first);
    camera::camera_azimuth = k.second;
}

// One right-button step from the camera k: the pointer from (100, 100) to
// (x, y), moved one way along one axis.
camera_key orbit_step(const camera_key& k, float x, float y) {
    set_camera(k);
    mouse::last_mouse_x = 100;
    mouse::last_mouse_y = 100;
    mouse::blocks::orbit_camera(x, y, 100 - x, 100 - y);
    return current();
}

}  // namespace

void print_camera_sweep(std::ostream& out, bool raw) {
    camera_key start;
    {
        harness::headless_game game(ZARVO_DATA_DIR);
        game.device().set_logging(false);
        game.on_frame([&](int64_t) {
            start = current();
            game.press_escape();
        });
        game.run();
    }
    Zarvo::reset_game_state();

    std::set<camera_key> reached{start};
    std::deque<camera_key> todo{start};
    while (!todo.empty()) {
        const camera_key k = todo.front();
        todo.pop_front();
        for (const auto& [x, y] : {std::pair{200.0f, 100.0f}, {0.0f, 100.0f}, {100.0f, 200.0f}, {100.0f, 0.0f}}) {
            const camera_key next = orbit_step(k, x, y);
            if (reached.insert(next).second) todo.push_back(next);
        }
    }

    // Each camera placed afresh, elevation by elevation.
    std::map<uint64_t, std::pair<int, digest>> by_elevation;
    for (const camera_key& k : reached) {
        set_camera(k);
        camera::place_camera();
        const std::string placed = bits_of(camera::eye_position.x) + ' ' + bits_of(camera::eye_position.y) + ' ' +
                                   bits_of(camera::eye_position.z) + ' ' + bits_of(camera::look_target.x) + ' ' +
                                   bits_of(camera::look_target.y) + ' ' + bits_of(camera::look_target.z);
        auto& [count, d] = by_elevation[k.first];
        ++count;
        d.add(placed);
        if (raw) out << "camera " << hex(k.first, 16) << ' ' << k.second << ' ' << placed << '\n';
    }
    for (const auto& [elevation, entry] : by_elevation)
        out << "elevation " << hex(elevation, 16) << " azimuths " << entry.first << ' ' << hex(entry.second.value(), 16)
            << '\n';
    out << "cameras " << reached.size() << " elevations " << by_elevation.size() << '\n';
    Zarvo::reset_game_state();
}

}  // namespace crosscheck
