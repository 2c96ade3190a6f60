// The game's first frames as the device drew them, for comparing the Linux
// program's with the Windows program's: byte for byte on the OpenGL device,
// within one 16-bit step on Direct3D 9. The game runs on the real window
// with the OpenGL device (or, given `system`, the device the program draws
// with on this system), the help box closed the moment it
// would open; nothing moves the camera or the puzzle, so every frame shows
// the start (slice 0 selected) at one of the five brightnesses of its
// highlight. The first frame drawn at each brightness has its target
// written to DIR/flash-N.target (1024x768 5-6-5 pixels, rows top down);
// then the game ends.
//
//   first_frames DIR [system]
//
// Prints the device ("device: Direct3D 9: ...") and one line per target
// written, "flash N frame F" (frame 1 is the first the loop drew). Answers 0 when all five were written, 1 when the
// game failed or a file could not be written, 2 on bad arguments.
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "d3d/backend.hpp"
#include "d3d/inspect/device_inspect.hpp"
#include "graphics/initialize.hpp"
#include "harness/harness_window.hpp"
#include "shell/zarvo.hpp"

namespace {

// The highlight runs 0, 1, 2, 3, 4 and back a tick (150 ms) a step: well
// within this many frames every brightness has been drawn.
constexpr int64_t frame_limit = 20000;
constexpr size_t brightnesses = 5;

class first_frames {
public:
    explicit first_frames(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // From the frame hook: the frame just presented was drawn with the
    // highlight of the moment (no event has been delivered since).
    void frame(int64_t n) {
        if (n > frame_limit) throw std::runtime_error("not every brightness was drawn within the frame limit");
        const uint8_t flash = Zarvo::flash_frame;
        if (flash >= brightnesses) throw std::runtime_error("highlight frame " + std::to_string(flash) + " is out of range");
        if (n == 1) std::cout << "device: " << d3d::describe_device(*initialize::device) << std::endl;
        if (written_[flash]) return;
        write(flash, d3d::read_drawn_target(*initialize::device));
        written_[flash] = true;
        std::cout << "flash " << int{flash} << " frame " << n << std::endl;
        if (++count_ == brightnesses) Zarvo::running = 0;
    }

    bool complete() const { return count_ == brightnesses; }

private:
    void write(uint8_t flash, const std::vector<uint16_t>& target) {
        const std::filesystem::path file = dir_ / ("flash-" + std::to_string(flash) + ".target");
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(target.data()), static_cast<std::streamsize>(target.size() * 2));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

    std::filesystem::path dir_;
    std::array<bool, brightnesses> written_{};
    size_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bool system_device = argc == 3 && std::string(argv[2]) == "system";
    if (argc != 2 && !system_device) {
        std::cerr << "usage: first_frames DIR [system]" << std::endl;
        return 2;
    }
    harness::harness_window window;
    d3d::install_backend(system_device ? harness::system_backend_on(window) : harness::gl_backend_on(window));
    first_frames frames(argv[1]);
    std::string failure;
    window.on_frame([&](int64_t n) {
        try {
            frames.frame(n);
        } catch (const std::exception& e) {
            failure = e.what();
            Zarvo::running = 0;
        }
    });
    const int status = Zarvo::run(window);
    if (failure.empty() && status != 0) failure = "the game ended with status " + std::to_string(status);
    if (failure.empty() && !frames.complete()) failure = "the game ended before every brightness was drawn";
    if (!failure.empty()) {
        std::cerr << "first_frames: " << failure << std::endl;
        return 1;
    }
    return 0;
}
