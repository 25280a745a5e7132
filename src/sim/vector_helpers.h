#pragma once

#include "world/vector3.h"

namespace avilo {

// sqrt((v.y*v.y + v.z*v.z) + v.x*v.x) in double, not rounded.
double vector_length(const Vector3& v);

// out = a x b, each component rounded to float on being stored. out is distinct from a and b.
void vector_cross(const Vector3& a, const Vector3& b, Vector3& out);

// out = v / |v|, each quotient rounded to float. A zero length is the caller's concern.
void vector_normalize(const Vector3& v, Vector3& out);

// out = v / length, each quotient rounded to float: vector_normalize for a caller that has the
// length already.
void vector_divide(const Vector3& v, double length, Vector3& out);

// 1.0 above 1.0, -1.0 below -1.0, otherwise x unchanged (NaN included).
double clamp_unit(double x);

}  // namespace avilo
