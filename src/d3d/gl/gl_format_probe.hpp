// What the display can give, found once for CheckDeviceFormat: on the window
// the device will be made on when there is one, else on a hidden window of
// our own.
#pragma once

#include <SDL.h>

#include <memory>

#include "d3d/gl/gl_context.hpp"

namespace d3d::gl {

struct capabilities {
    bool colour = false;  // an R5G6B5 target
    bool depth = false;   // the same with D16 depth
};

// Finds the capabilities with a context of its own, made on `on` (an
// OpenGL window) or, when that is null, on a hidden 16x16 window opened and
// closed for it, and keeps that context in `kept` for the device to come: a
// second context costs as much again. Nothing is available without SDL's
// video or a usable context.
capabilities probe_formats(std::shared_ptr<context>& kept, SDL_Window* on);

}  // namespace d3d::gl
