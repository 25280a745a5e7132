#pragma once

#include "world/vector3.h"

namespace avilo {

// The pilot's turning eye at the origin, aimed at one world point.
struct CameraBasis {
    Vector3 right_axis;  // horizontal, to the right of the view; z is always 0
    Vector3 up_axis;     // drawn upwards on the screen; z at least 0
    Vector3 view_axis;   // from the eye toward the aimed-at point: the depth direction
};

}  // namespace avilo
