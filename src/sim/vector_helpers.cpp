/*
 * Computes in double from float components and narrows to float only when a component is stored.
 */
#include "sim/vector_helpers.h"

#include <cmath>

namespace avilo {

double vector_length(const Vector3& v) {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    // The grouping fixes the rounding: another order of addition could change the last bits.
    return std::sqrt((y * y + z * z) + x * x);
}

void vector_cross(const Vector3& a, const Vector3& b, Vector3& out) {
    // Widened first, so each product of two floats is exact in double.
    const double ax = a.x, ay = a.y, az = a.z;
    const double bx = b.x, by = b.y, bz = b.z;
    out.x = static_cast<float>(ay * bz - by * az);
    out.y = static_cast<float>(bx * az - ax * bz);
    out.z = static_cast<float>(ax * by - bx * ay);
}

void vector_normalize(const Vector3& v, Vector3& out) { vector_divide(v, vector_length(v), out); }

// A zero length yields NaN or infinity, which normalize_axis avoids by testing the length first.
void vector_divide(const Vector3& v, double length, Vector3& out) {
    out.x = static_cast<float>(v.x / length);
    out.y = static_cast<float>(v.y / length);
    out.z = static_cast<float>(v.z / length);
}

double clamp_unit(double x) {
    if (x > 1.0) {
        return 1.0;
    }
    if (x < -1.0) {
        return -1.0;
    }
    return x;
}

}  // namespace avilo
