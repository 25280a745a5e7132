/*
 * Takes one sample of a device through profile, scales, readings and control mapping in a single
 * call, working the scales out afresh instead of using the ones kept in joystick_state.
 */
#include "controls/control_preview.h"

#include "controls/control_mapping.h"
#include "controls/joystick.h"

namespace avilo {

ControlPreview preview_controls(const platform::ControllerProfile& profile, const platform::ControllerInputs& inputs,
                                std::int32_t x_range, std::int32_t y_range) {
    const platform::JoystickCaps caps = platform::profile_caps(profile, inputs.axis_count, 0);
    const platform::JoystickPosition position = platform::profile_position(profile, inputs, 0);
    const JoystickReadings readings = joystick_readings(caps, joystick_scales(caps, x_range, y_range), position);
    // A button reading is 0 while held, hence the comparisons.
    return ControlPreview{stick_aileron(readings.x), stick_elevator(readings.y), stick_throttle(readings.z),
                          readings.button1_up == 0, readings.button2_up == 0};
}

}  // namespace avilo
