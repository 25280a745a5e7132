#pragma once

#include "platform/surface.h"

namespace avilo::testing {

// Draws frame 0, 1, 2 or later of a short script of frames, each covering the screen and each
// using every drawing call; the later frames draw with the pen, brush and fill colour the
// first left. Call flip_page after each.
void draw_scripted_frame(platform::Surface& surface, int frame);

}  // namespace avilo::testing
