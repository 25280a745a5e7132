#pragma once

namespace avilo {

// Draws one frame from the scene view on the drawing surface, then flips the page.
void render_frame();

}  // namespace avilo
