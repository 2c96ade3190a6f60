// What the display can give, found once on a hidden window of our own, for
// CheckDeviceFormat.
#pragma once

#include <memory>

#include "graphics/api/gl/gl_context.hpp"

namespace d3d::gl {

struct capabilities {
    bool colour = false;  // an R5G6B5 target
    bool depth = false;   // the same with D16 depth
};

// Finds the capabilities with a context of its own, and keeps that context
// in `kept` for the device to come: a second context costs as much again.
// Nothing is available without SDL's video or a usable context.
capabilities probe_formats(std::shared_ptr<context>& kept);

}  // namespace d3d::gl
