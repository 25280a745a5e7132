#pragma once

#include <cstdint>

#include "platform/screen_point.h"
#include "world/camera_basis.h"
#include "world/vector3.h"

namespace avilo {

// Angle in [0, 2*pi) of the plane vector (a, b), with the rounded constants of the model.
double direction_angle(double a, double b);

CameraBasis look_at_basis(const Vector3& target);

// Camera coordinates (across, up, depth) of a world point, by Cramer's rule.
Vector3 to_camera(const Vector3& point, const CameraBasis& basis);

// Perspective projection of camera coordinates with the current view_scale.
ScreenPoint project_point(const Vector3& camera_point);

inline constexpr std::int32_t zoom_reset = 0;
inline constexpr std::int32_t zoom_in = 1;
inline constexpr std::int32_t zoom_out = 2;

// Changes view_scale by mode (0 reset to 256, 1 in, 2 out, other none), then the marker sizes.
// While the automatic zoom is on, the mode scales its values instead, and view_scale follows them.
void zoom(std::int32_t mode);

// Switches the automatic zoom on or off. On, it keeps the view_scale in force as the least one
// and sets view_scale at once; off, view_scale goes back to that least one, the pilot's own zoom.
void switch_auto_zoom();

// While the automatic zoom is on: view_scale from the model's distance from the eye, then the
// marker sizes. Off, it changes nothing.
void auto_zoom_step();

}  // namespace avilo
