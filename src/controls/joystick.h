#pragma once

#include <cstdint>

#include "platform/joystick_device.h"
#include "world/world.h"

namespace avilo {

inline constexpr std::int32_t joy_z_range = 60;

// The three scales that calibration gives for these capabilities and ranges.
struct JoystickScales {
    float x, y, z;
};

// The readings of one raw position under a calibration.
struct JoystickReadings {
    std::int32_t x, y, z;
    std::int32_t button1_up, button2_up;
};

JoystickScales joystick_scales(const platform::JoystickCaps& caps, std::int32_t x_range, std::int32_t y_range);
JoystickReadings joystick_readings(const platform::JoystickCaps& caps, const JoystickScales& scales,
                                   const platform::JoystickPosition& position);

// Reads the capabilities of joystick 0, sets the three scales and joystick_throttle.
void calibrate_joystick();

// 0 when joystick 0 was read and the readings updated, -1 when the read failed. Once start-up has
// calibrated, a read of another device than the calibration's (one plugged in after start-up, or
// read with another profile) calibrates first, as start-up does.
int read_joystick();

}  // namespace avilo
