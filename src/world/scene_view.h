#pragma once

#include <cstdint>

#include "platform/screen_point.h"
#include "world/aircraft_shape.h"
#include "world/camera_basis.h"
#include "world/vector3.h"

namespace avilo {

inline constexpr int shadow_point_count = 8;

// The projected scene of the latest flight step, drawn by the frame renderer.
struct SceneView {
    CameraBasis camera;                          // basis of the latest step, aimed at the aircraft
    Vector3 world_vertex[shape_vertex_count];    // the shape's vertices in world coordinates
    Vector3 shadow_point[shadow_point_count];    // tailplane and wing corners dropped to z = -2
    ScreenPoint vertex_screen[shape_vertex_count];  // world_vertex projected
    ScreenPoint shadow_screen[shadow_point_count];  // shadow_point projected
    std::int32_t horizon_row;                    // screen row of the horizon; 0 means one fill colour
    std::int32_t nose_far;                       // painter's flag: seen from behind
    std::int32_t underside_seen;                 // painter's flag: seen from underneath
};

}  // namespace avilo
