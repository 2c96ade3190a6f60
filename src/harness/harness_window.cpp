/*
 * Makes drawing back ends for an SDL window, and overrides that window's message box, event pump
 * and application folder for harness runs. The back ends' callbacks hold the window by reference,
 * so it must outlive any use of them.
 */
#include "harness/harness_window.hpp"

#include "d3d/choice/device_plan.hpp"
#include "d3d/gl/gl_backend.hpp"
#include "shell/zarvo.hpp"

namespace harness {

std::shared_ptr<d3d::backend> gl_backend_on(platform::sdl_windowing& window) {
    return d3d::gl::make_backend(
        platform::sdl_windowing::window_from_handle,
        [&window](int width, int height) { window.cover_with_back_buffer(width, height); },
        [&window] { return window.sdl_window(); });
}

std::shared_ptr<d3d::backend> system_backend_on(platform::sdl_windowing& window) {
    // One plan settles both the window's kind and the back end, so the two cannot disagree.
    const d3d::device_plan plan = d3d::plan_devices();
    window.make_for_opengl(plan.window() == d3d::window_kind::opengl);
    return d3d::backend_for(
        plan, platform::sdl_windowing::window_from_handle,
        [&window](int width, int height) { window.cover_with_back_buffer(width, height); },
        [&window] { return window.sdl_window(); });
}

void harness_window::message_box(const std::string& text, const std::string& title) {
    if (text == Zarvo::help_text && title == Zarvo::help_title) return;
    platform::sdl_windowing::message_box(text, title);
}

void harness_window::pump_events() {
    // The frame loop's pumps: set-up has answered and the loop runs. A pump
    // made from inside the hook is not a frame of the game's.
    if (frame_hook_ && !in_hook_ && Zarvo::setup_answered && Zarvo::running != 0) {
        // Set before the call, so a pump made by the hook goes straight to event delivery instead
        // of recursing.
        in_hook_ = true;
        try {
            frame_hook_(++frames_);
        } catch (...) {
            // Left set, the flag would silence the hook at every later pump.
            in_hook_ = false;
            throw;
        }
        in_hook_ = false;
    }
    platform::sdl_windowing::pump_events();
}

bool harness_window::covers_screen() const { return fills_its_screen(); }

std::filesystem::path harness_window::app_path() const {
    // Setting an empty folder restores the program's own.
    return app_path_.empty() ? platform::sdl_windowing::app_path() : app_path_;
}

}  // namespace harness
