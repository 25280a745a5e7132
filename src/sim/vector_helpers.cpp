#include "sim/vector_helpers.h"
namespace avilo { double vector_length(const Vector3&) { return 0; } void vector_cross(const Vector3&, const Vector3&, Vector3&) {} void vector_normalize(const Vector3&, Vector3&) {} double clamp_unit(double x) { return x; } }
