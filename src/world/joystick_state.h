#pragma once

#include <cstdint>

#include "platform/joystick_device.h"

namespace avilo {

// The joystick as the controls know it: its calibration, the ranges from the settings and the
// latest readings, at their program-start values.
struct JoystickState {
    platform::JoystickCaps joystick_caps{};  // from calibration; every reading subtracts its minimums
    std::int32_t joy_x_range = 80;           // width of the scaled x scale, from the settings
    std::int32_t joy_y_range = 80;           // width of the scaled y scale, from the settings
    float joy_scale_x = 1.0f;                // raw units to scaled units
    float joy_scale_y = 1.0f;
    float joy_scale_z = 1.0f;
    std::int32_t joy_x = 0;                  // last scaled readings
    std::int32_t joy_y = 0;
    std::int32_t joy_z = 0;
    std::int32_t joy_button1_up = 0;         // 1 while button 1 is released
    std::int32_t joy_button2_up = 0;         // 1 while button 2 is released
    bool calibrated = false;                 // start-up has calibrated the joystick
    platform::JoystickDeviceId calibrated_device = 0;  // the device the calibration belongs to, 0 for none
};

}  // namespace avilo
