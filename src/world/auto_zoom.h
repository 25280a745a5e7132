#pragma once

#include <cstdint>

namespace avilo {

// The automatic zoom: while it is on, every flight step sets view_scale from the model's distance
// from the eye, so that the model keeps at least a readable size on screen as it flies away. The
// zoom commands scale both of its values, so that they still zoom in and out on top of it.
struct AutoZoom {
    std::int32_t on = 0;
    double least_scale = 0.0;         // view_scale never goes below this: the pilot's own zoom
    double scale_per_distance = 0.0;  // view_scale per unit of distance that keeps the model readable
};

}  // namespace avilo
