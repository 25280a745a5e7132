#pragma once

#include <cstdint>

namespace avilo {

// What the logic keeps of the drawing surface for a flight; the drawing objects themselves
// belong to the platform's surface behind platform::Surface, and whether it exists to the run.
struct DrawingSurface {
    std::int32_t page_flip;    // frames go to a back page and are copied at flip_page
    std::int32_t fill_colour;  // colour index of the fill brush used by fill_screen
};

}  // namespace avilo
