#pragma once

#include <cstdint>

namespace avilo {

inline constexpr std::int32_t stick_centre_x = 40;  // scaled x at which the aileron is 0
inline constexpr std::int32_t stick_centre_y = 32;  // scaled y at which the elevator is 0

// What the stick's scaled readings give the model: each in [-1, 1], the throttle in [0, 1].
double stick_elevator(std::int32_t joy_y);
double stick_aileron(std::int32_t joy_x);
double stick_throttle(std::int32_t joy_z);

// First phase of every frame tick: the stick to the controls and the zoom.
void poll_controls();

// Switches the joystick off when it is enabled but cannot be read.
void check_joystick();

}  // namespace avilo
