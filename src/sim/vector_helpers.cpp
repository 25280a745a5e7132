#include "sim/vector_helpers.h"

#include <cmath>

namespace avilo {

double vector_length(const Vector3& v) {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    return std::sqrt((y * y + z * z) + x * x);
}

void vector_cross(const Vector3& a, const Vector3& b, Vector3& out) {
    const double ax = a.x, ay = a.y, az = a.z;
    const double bx = b.x, by = b.y, bz = b.z;
    out.x = static_cast<float>(ay * bz - by * az);
    out.y = static_cast<float>(bx * az - ax * bz);
    out.z = static_cast<float>(ax * by - bx * ay);
}

void vector_normalize(const Vector3& v, Vector3& out) {
    const double n = vector_length(v);
    out.x = static_cast<float>(v.x / n);
    out.y = static_cast<float>(v.y / n);
    out.z = static_cast<float>(v.z / n);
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
