#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_point.h"
#include "world/vector3.h"

namespace avilo {

inline constexpr int marker_count = 12;
inline constexpr int pole_marker_count = 4;  // markers 0 to 3 are poles, 4 to 11 boxes

struct AirfieldMarker {
    Vector3 position;        // fixed world position on the drawn ground, z = -2
    std::int32_t half_size;  // half the side of a box marker, in logical screen units
    ScreenPoint screen;      // latest projection; x = -1 marks a marker behind the eye
};

using AirfieldMarkers = std::array<AirfieldMarker, marker_count>;

// The markers at the program's start: four poles further out, then two rows of four boxes along
// the take-off run, nothing computed for them yet.
inline constexpr AirfieldMarkers airfield_markers_at_start{{
    {{-50.0f, -20.0f, -2.0f}, 0, {0, 0}}, {{-30.0f, -40.0f, -2.0f}, 0, {0, 0}},
    {{40.0f, -40.0f, -2.0f}, 0, {0, 0}},  {{-40.0f, 50.0f, -2.0f}, 0, {0, 0}},
    {{8.0f, -5.0f, -2.0f}, 0, {0, 0}},    {{8.0f, 10.0f, -2.0f}, 0, {0, 0}},
    {{8.0f, 25.0f, -2.0f}, 0, {0, 0}},    {{8.0f, 40.0f, -2.0f}, 0, {0, 0}},
    {{3.0f, -5.0f, -2.0f}, 0, {0, 0}},    {{3.0f, 10.0f, -2.0f}, 0, {0, 0}},
    {{3.0f, 25.0f, -2.0f}, 0, {0, 0}},    {{3.0f, 40.0f, -2.0f}, 0, {0, 0}},
}};

}  // namespace avilo
