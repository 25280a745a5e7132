#pragma once

#include <cstdint>

#include "platform/joystick_device.h"

namespace avilo {

inline constexpr std::int32_t joy_z_range = 60;

extern platform::JoystickCaps joystick_caps;  // from calibration; every reading subtracts its minimums
extern std::int32_t joy_x_range;              // width of the scaled x scale, from the settings
extern std::int32_t joy_y_range;              // width of the scaled y scale, from the settings
extern float joy_scale_x;                     // raw units to scaled units
extern float joy_scale_y;
extern float joy_scale_z;
extern std::int32_t joy_x;                    // last scaled readings
extern std::int32_t joy_y;
extern std::int32_t joy_z;
extern std::int32_t joy_button1_up;           // 1 while button 1 is released
extern std::int32_t joy_button2_up;           // 1 while button 2 is released

// Reads the capabilities of joystick 0, sets the three scales and joystick_throttle.
void calibrate_joystick();

// 0 when joystick 0 was read and the readings updated, -1 when the read failed.
int read_joystick();

}  // namespace avilo
