#include "controls/joystick.h"

#include "platform/services.h"
#include "sim/aircraft_params.h"
#include "sim/truncate.h"

namespace avilo {

JoystickState joystick_state{};

namespace {

// Scaled units per raw unit for an axis reporting minimum to maximum. An axis whose maximum
// does not lie above its minimum (a device that reports no range, or calibration that found no
// device and left the capabilities zero) has no usable scale; it gets 0, so it always reads 0
// instead of dividing by zero.
float axis_scale(std::int32_t range, std::uint32_t minimum, std::uint32_t maximum) {
    if (maximum <= minimum) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(range) / static_cast<double>(maximum - minimum));
}

// A raw position is first held inside the reported range: a stick that is unplugged or
// miscalibrated can report less than its minimum, whose unsigned difference would read as full
// deflection, or more than its maximum, whose reading could leave the 32-bit range.
std::int32_t scaled_reading(std::uint32_t raw, std::uint32_t minimum, std::uint32_t maximum, float scale) {
    if (minimum <= maximum) {
        if (raw < minimum) {
            raw = minimum;
        } else if (raw > maximum) {
            raw = maximum;
        }
    }
    return truncate_to_int32(static_cast<double>(raw - minimum) * static_cast<double>(scale));
}

}  // namespace

void calibrate_joystick() {
    JoystickState& j = joystick_state;
    platform::joystick().get_caps(j.joystick_caps);
    const platform::JoystickCaps& caps = j.joystick_caps;
    j.joy_scale_x = axis_scale(j.joy_x_range, caps.x_min, caps.x_max);
    j.joy_scale_y = axis_scale(j.joy_y_range, caps.y_min, caps.y_max);
    j.joy_scale_z = axis_scale(joy_z_range, caps.z_min, caps.z_max);
    aircraft_params.joystick_throttle = caps.num_axes > 2 ? 1 : 0;
}

int read_joystick() {
    platform::JoystickPosition position{};
    if (platform::joystick().get_position(position) != 0) {
        return -1;
    }
    JoystickState& j = joystick_state;
    const platform::JoystickCaps& caps = j.joystick_caps;
    j.joy_button1_up = (position.buttons & platform::joystick_button1) == 0 ? 1 : 0;
    j.joy_button2_up = (position.buttons & platform::joystick_button2) == 0 ? 1 : 0;
    j.joy_x = scaled_reading(position.x, caps.x_min, caps.x_max, j.joy_scale_x);
    j.joy_y = scaled_reading(position.y, caps.y_min, caps.y_max, j.joy_scale_y);
    j.joy_z = scaled_reading(position.z, caps.z_min, caps.z_max, j.joy_scale_z);
    return 0;
}

}  // namespace avilo
