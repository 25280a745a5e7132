#include "view/camera.h"
namespace avilo { double direction_angle(double, double) { return 0; } CameraBasis look_at_basis(const Vector3&) { return {}; } Vector3 to_camera(const Vector3&, const CameraBasis&) { return {}; } ScreenPoint project_point(const Vector3&) { return {}; } void zoom(std::int32_t) {} }
