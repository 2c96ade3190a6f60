// The program: start the SDL windowing layer with this system's device
// behind the 3D layer, and raise the main window's load event, which runs the game.
#include <SDL.h>

#include <iostream>
#include <string>

#include "d3d/backend.hpp"
#include "d3d/choice/device_plan.hpp"
#include "d3d/picture_read_ahead.hpp"
#include "platform/sdl/display_check.hpp"
#include "platform/sdl/process_start.hpp"
#include "platform/sdl/program_end.hpp"
#include "platform/sdl/sdl_windowing.hpp"
#include "platform/sdl/session_end.hpp"
#include "shell/zarvo.hpp"

int main(int, char*[]) {
    platform::start_process();
    std::string why;
    if (!platform::display_opens(why)) {
        const std::string line = "zarvo: cannot open the display: " + why;
        std::cerr << line << std::endl;
        platform::tell_player_without_display(line);
        return 1;
    }
    // A session that ended while the display was being opened ends the
    // game here, before anything is shown.
    if (const int end = platform::sdl::session_end_status()) return end;
    // The devices to try, worked out once: the window is made for the
    // first, and the backend tries them in order. The device finds its
    // window and covers the screen through the SDL windowing layer (OpenGL
    // makes its context on the main window).
    const d3d::device_plan plan = d3d::plan_devices();
    platform::sdl_windowing window;
    window.make_for_opengl(plan.window() == d3d::window_kind::opengl);
    d3d::install_backend(d3d::backend_for(
        plan, platform::sdl_windowing::window_from_handle,
        [&window](int width, int height) { window.cover_with_back_buffer(width, height); },
        [&window] { return window.sdl_window(); }));
    // A picture that takes long to read keeps the game watching for the
    // session's end and the display's loss while it waits.
    d3d::watch_picture_waits([&window] { window.watch_session(); });
    const int status = Zarvo::run(window);
    return platform::sdl::end_program(status);
}
