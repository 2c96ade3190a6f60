// Plays event streams through the headless game and prints, stream by
// stream, the game's whole state as exact text (floats as the hex of their
// bits): at checkpoints along the way as a digest, at the end line by line.
// The Linux and the Windows builds print the same text exactly when the
// model's results agree bit for bit.
//
//   crosscheck_replay [--table] [--random COUNT EVENTS] [--first-seed S]
//                     [--cameras] [--checkpoint FRAMES] [--raw] [--nudge]
//                     [--flip-vertex-bit] [--device-log] [--data DIR]
//
// --device-log prints, after each stream, the recording device's whole call
// log of the game it played: a change to the 3D layer that is to leave the
// game's drawing alone leaves this text the same.
//
// --cameras adds every camera the orbit can reach (camera_sweep.hpp).
// --nudge adds one orbit step at the start of every stream and
// --flip-vertex-bit flips the lowest bit of one stored vertex before the
// state is printed: the changes the comparison has to see.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/bits.hpp"
#include "crosscheck/camera_sweep.hpp"
#include "crosscheck/state_digest.hpp"
#include "crosscheck/streams.hpp"
#include "graphics/geometry_data.hpp"
#include "harness/headless_game.hpp"

namespace {

struct options {
    bool table = false;
    bool cameras = false;
    long long random_count = 0;
    long long random_events = 0;
    uint32_t first_seed = 1;
    long long checkpoint = 100;
    bool raw = false;
    bool nudge = false;
    bool flip_vertex_bit = false;
    bool device_log = false;
    std::filesystem::path data = ZARVO_DATA_DIR;
};

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "crosscheck_replay: " << why
              << " (usage: crosscheck_replay [--table] [--random COUNT EVENTS] [--first-seed S]"
                 " [--cameras] [--checkpoint FRAMES] [--raw] [--nudge] [--flip-vertex-bit] [--device-log]"
                 " [--data DIR])\n";
    std::exit(2);
}

long long number(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) usage(args[i] + " wants a number");
    const std::string& text = args[++i];
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || n < 0) usage(args[i - 1] + " wants a number, not '" + text + "'");
    return n;
}

options parse(const std::vector<std::string>& args) {
    options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--table") o.table = true;
        else if (a == "--random") o.random_count = number(args, i), o.random_events = number(args, i);
        else if (a == "--first-seed") o.first_seed = static_cast<uint32_t>(number(args, i));
        else if (a == "--checkpoint") o.checkpoint = number(args, i);
        else if (a == "--cameras") o.cameras = true;
        else if (a == "--raw") o.raw = true;
        else if (a == "--nudge") o.nudge = true;
        else if (a == "--flip-vertex-bit") o.flip_vertex_bit = true;
        else if (a == "--device-log") o.device_log = true;
        else if (a == "--data" && i + 1 < args.size()) o.data = args[++i];
        else usage("unknown argument '" + a + "'");
    }
    if (!o.table && !o.cameras && o.random_count == 0) usage("nothing to play");
    return o;
}

struct totals {
    long long streams = 0, events = 0, frames = 0;
};

void play(const crosscheck::stream& s, const options& o, totals& sum) {
    harness::headless_game game(o.data);
    game.device().set_logging(o.device_log);
    auto& window = game.window();
    long long events = 0;
    bool nudged = !o.nudge;
    std::string last_state;
    game.on_frame([&](int64_t frame) {
        if (o.checkpoint > 0 && frame % o.checkpoint == 0) {
            crosscheck::digest d;
            d.add(crosscheck::state_text(game, false));
            std::cout << "  at frame " << frame << ' ' << crosscheck::hex(d.value(), 16) << '\n';
        }
        const std::size_t before = window.pending_items();
        if (!nudged) {
            window.post({crosscheck::hw::mouse_down_twips(2, 0, 7680, 5760),
                         crosscheck::hw::mouse_move_twips(2, 0, 7710, 5760)});
            nudged = true;
        } else if (s.post_next_frame(window)) {
            events += static_cast<long long>(window.pending_items() - before);
        } else {
            if (o.flip_vertex_bit) {
                float& x = geometry_data::cube_vertices(0, 13).x;
                x = zarvo_test::bit_cast<float>(zarvo_test::bit_cast<uint32_t>(x) ^ 1u);
            }
            last_state = crosscheck::state_text(game, o.raw);
            game.press_escape();
        }
    });
    const int status = game.run();
    crosscheck::digest errors;
    errors.add(game.error_output());
    std::cout << last_state << "end status " << status << " events " << events << " frames " << game.frames()
              << " pumps " << window.pump_count() << " stderr " << game.error_output().size() << ' '
              << crosscheck::hex(errors.value(), 16) << '\n';
    if (o.device_log)
        for (const std::string& call : game.device().log()) std::cout << "  " << call << '\n';
    ++sum.streams;
    sum.events += events;
    sum.frames += game.frames();
}

}  // namespace

int main(int argc, char** argv) {
    const options o = parse({argv + 1, argv + argc});
    totals sum;
    try {
        if (o.cameras) {
            std::cout << "cameras\n";
            crosscheck::print_camera_sweep(std::cout, o.raw);
        }
        if (o.table)
            for (const auto& s : crosscheck::hand_picked_streams()) {
                std::cout << "stream " << s.name << '\n';
                play(s, o, sum);
            }
        for (long long k = 0; k < o.random_count; ++k) {
            const auto s = crosscheck::random_stream(o.first_seed + static_cast<uint32_t>(k), o.random_events);
            std::cout << "stream " << s.name << '\n';
            play(s, o, sum);
        }
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "crosscheck_replay: " << e.what() << '\n';
        return 1;
    }
    std::cout << "played " << sum.streams << " streams, " << sum.events << " events, " << sum.frames << " frames"
              << std::endl;
    return 0;
}
