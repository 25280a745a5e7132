#pragma once

#include "world/world.h"

namespace avilo {

// Recomputes every half_size from view_scale and clamps the pole markers' screen points into
// the logical screen.
void update_marker_sizes();

}  // namespace avilo
