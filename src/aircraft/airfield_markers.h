#pragma once

#include <cstdint>

#include "platform/screen_point.h"
#include "sim/vector3.h"

namespace avilo {

inline constexpr int marker_count = 12;
inline constexpr int pole_marker_count = 4;  // markers 0 to 3 are poles, 4 to 11 boxes

struct AirfieldMarker {
    Vector3 position;        // fixed world position on the drawn ground, z = -2
    std::int32_t half_size;  // half the side of a box marker, in logical screen units
    ScreenPoint screen;      // latest projection; x = -1 marks a marker behind the eye
};

extern AirfieldMarker airfield_markers[marker_count];

// Recomputes every half_size from view_scale and clamps the pole markers' screen points into
// the logical screen.
void update_marker_sizes();

}  // namespace avilo
