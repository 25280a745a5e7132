#pragma once

#include <cstdint>

#include "platform/controller_profile.h"

namespace avilo {

// What a device's inputs read through a profile would give the model, by the very arithmetic of
// the calibration, the reading and the control mapping: the set-up dialog shows it beside each
// control while the pilot tries a profile that is not in force yet.
struct ControlPreview {
    double aileron;
    double elevator;
    double throttle;  // what the third axis gives, also while joystick_throttle is off
    bool zoom_in;     // button 1 held
    bool zoom_out;    // button 2 held
};

ControlPreview preview_controls(const platform::ControllerProfile& profile, const platform::ControllerInputs& inputs,
                                std::int32_t x_range, std::int32_t y_range);

}  // namespace avilo
