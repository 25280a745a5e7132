#include "controls/joystick.h"

#include "platform/services.h"
#include "sim/truncate.h"
#include "world/world.h"

namespace avilo {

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

// The joystick layer's one way to the stick: a replay in force answers for the device while it
// runs, and a recorder in force hears what every call gave, whoever answered it.
void stick_caps(platform::JoystickCaps& caps) {
    const platform::JoystickCaps before = caps;
    Replay* replay = recording_hooks.replay;
    if (replay != nullptr && replay->answers_stick()) {
        replay->replay_caps(caps);
    } else {
        platform::joystick().get_caps(caps);
    }
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->caps_got(before, caps);
    }
}

int stick_position(platform::JoystickPosition& position) {
    Replay* replay = recording_hooks.replay;
    const int result = replay != nullptr && replay->answers_stick() ? replay->replay_position(position)
                                                                    : platform::joystick().get_position(position);
    if (Recorder* recorder = recording_hooks.recorder) {
        recorder->position_got(result, position);
    }
    return result;
}

}  // namespace

JoystickScales joystick_scales(const platform::JoystickCaps& caps, std::int32_t x_range, std::int32_t y_range) {
    return JoystickScales{axis_scale(x_range, caps.x_min, caps.x_max), axis_scale(y_range, caps.y_min, caps.y_max),
                          axis_scale(joy_z_range, caps.z_min, caps.z_max)};
}

JoystickReadings joystick_readings(const platform::JoystickCaps& caps, const JoystickScales& scales,
                                   const platform::JoystickPosition& position) {
    return JoystickReadings{scaled_reading(position.x, caps.x_min, caps.x_max, scales.x),
                            scaled_reading(position.y, caps.y_min, caps.y_max, scales.y),
                            scaled_reading(position.z, caps.z_min, caps.z_max, scales.z),
                            (position.buttons & platform::joystick_button1) == 0 ? 1 : 0,
                            (position.buttons & platform::joystick_button2) == 0 ? 1 : 0};
}

void calibrate_joystick() {
    JoystickState& j = joystick_state;
    // A device that is absent leaves the capabilities as they were; they then belong to none.
    j.joystick_caps.device = 0;
    stick_caps(j.joystick_caps);
    const platform::JoystickCaps& caps = j.joystick_caps;
    const JoystickScales scales = joystick_scales(caps, j.joy_x_range, j.joy_y_range);
    j.joy_scale_x = scales.x;
    j.joy_scale_y = scales.y;
    j.joy_scale_z = scales.z;
    aircraft_params.joystick_throttle = caps.num_axes > 2 ? 1 : 0;
    j.calibrated = true;
    j.calibrated_device = caps.device;
}

int read_joystick() {
    platform::JoystickPosition position{};
    if (stick_position(position) != 0) {
        return -1;
    }
    JoystickState& j = joystick_state;
    if (j.calibrated && position.device != j.calibrated_device) {
        calibrate_joystick();
    }
    const JoystickReadings readings =
        joystick_readings(j.joystick_caps, JoystickScales{j.joy_scale_x, j.joy_scale_y, j.joy_scale_z}, position);
    j.joy_button1_up = readings.button1_up;
    j.joy_button2_up = readings.button2_up;
    j.joy_x = readings.x;
    j.joy_y = readings.y;
    j.joy_z = readings.z;
    return 0;
}

}  // namespace avilo
