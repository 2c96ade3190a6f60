// The real SDL main window as benchmarks and soak runs drive it: exactly
// the program's window, except that the help box is closed the moment it
// would open (as a harness answering it at once would) and a hook runs at
// the event pump that ends each frame of the game's loop.
//
//     harness::harness_window window;
//     d3d::install_backend(harness::gl_backend_on(window));
//     window.on_frame([&](int64_t frame) {        // after the frame's Present
//         if (frame == 100) Zarvo::running = 0;
//     });
//     int status = Zarvo::run(window);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "d3d/backend.hpp"
#include "platform/sdl/sdl_windowing.hpp"

namespace harness {

// The OpenGL backend on an SDL main window, as the program makes it: the
// device finds the window by its handle and covers the screen through it.
std::shared_ptr<d3d::backend> gl_backend_on(platform::sdl_windowing& window);
// The backend the program itself draws with on this system (on Windows
// Direct3D 9, OpenGL where it makes no device), on the window the same way.
std::shared_ptr<d3d::backend> system_backend_on(platform::sdl_windowing& window);

class harness_window : public platform::sdl_windowing {
public:
    // Called with the frame's number (1 for the first) at the pump that
    // ends it, before that pump's events are delivered.
    void on_frame(std::function<void(int64_t frame)> hook) { frame_hook_ = std::move(hook); }

    // The help box closes at once; every other box shows as usual.
    void message_box(const std::string& text, const std::string& title) override;
    void pump_events() override;
    // The pump itself, without the hook (for loops of a harness's own).
    void pump_only() { platform::sdl_windowing::pump_events(); }
    // Whether the window has taken the whole screen.
    bool covers_screen() const;
    // The folder the game reads its files from; the program's own unless set.
    void set_app_path(std::filesystem::path folder) { app_path_ = std::move(folder); }
    std::filesystem::path app_path() const override;

private:
    std::filesystem::path app_path_;
    std::function<void(int64_t)> frame_hook_;
    int64_t frames_ = 0;
    bool in_hook_ = false;
};

}  // namespace harness
