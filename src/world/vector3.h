#pragma once

namespace avilo {

// Positions, velocities, axes and vertices. Every component is stored in single precision;
// arithmetic on them is done in double and rounded back only on being stored.
struct Vector3 {
    float x;
    float y;
    float z;
};

}  // namespace avilo
