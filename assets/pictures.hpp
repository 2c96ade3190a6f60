// The pictures that ship beside the program: the cubie pictures (plain and
// four highlight frames), the frame laid over the screen, and the icon.
#pragma once

#include "canvas.hpp"

namespace assets {

// Cubie picture for slot frame (0 plain, 1..4 the highlight frames): a light
// grey sticker on dark plastic, brighter and with a glowing rim as frame
// rises. Symmetric under quarter turns and mirrors, so that a face shows it
// whole however its two triangles take it.
canvas draw_cubie_picture(int frame);

// The 1024x768 picture over the screen: a body with a bevelled window where
// the scene shows through (the key colour) and a side panel with the title
// and a cube emblem.
canvas draw_frame_picture();

// The application icon: the cube emblem, see-through around it.
canvas draw_icon_picture(int size);

}  // namespace assets
