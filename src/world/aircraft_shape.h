#pragma once

#include "world/vector3.h"

namespace avilo {

inline constexpr int shape_vertex_count = 13;

// The drawn model in body coordinates: x along side, y along forward, z along up.
struct AircraftShape {
    Vector3 vertex[shape_vertex_count];
};

}  // namespace avilo
