#include "platform/controller_profile.h"

namespace avilo::platform {
namespace {

constexpr std::uint32_t raw_top = 65535;     // highest raw axis position
constexpr std::int32_t raw_offset = 32768;  // SDL's axis value plus this is the raw position

std::int32_t held_in_sdl_range(std::int32_t value) {
    return value < sdl_axis_min ? sdl_axis_min : (value > sdl_axis_max ? sdl_axis_max : value);
}

std::uint32_t raw_position(std::int32_t value, bool reverse) {
    const auto raw = static_cast<std::uint32_t>(held_in_sdl_range(value) + raw_offset);
    return reverse ? raw_top - raw : raw;
}

struct RawRange {
    std::uint32_t min, max;
};

RawRange raw_travel(const AxisSource& source) {
    std::int32_t min = source.min;
    std::int32_t max = source.max;
    if (min > max) {
        min = sdl_axis_min;
        max = sdl_axis_max;
    }
    const std::uint32_t low = raw_position(min, false);
    const std::uint32_t high = raw_position(max, false);
    return source.reverse ? RawRange{raw_top - high, raw_top - low} : RawRange{low, high};
}

std::uint32_t axis_position(const AxisSource& source, const ControllerInputs& inputs) {
    const bool present = source.axis >= 0 && source.axis < inputs.axis_count && source.axis < max_controller_axes;
    return raw_position(present ? inputs.axes[source.axis] : 0, source.reverse);
}

bool button_held(std::int32_t button, const ControllerInputs& inputs) {
    return button >= 0 && button < inputs.button_count && button < max_controller_buttons && inputs.buttons[button];
}

}  // namespace

JoystickCaps profile_caps(const ControllerProfile& profile, std::int32_t axis_count, JoystickDeviceId device) {
    const RawRange x = raw_travel(profile.aileron);
    const RawRange y = raw_travel(profile.elevator);
    const RawRange z = raw_travel(profile.throttle);
    const bool throttle_axis = profile.throttle.axis >= 0 && profile.throttle.axis < axis_count &&
                               profile.throttle.axis < max_controller_axes;
    return JoystickCaps{x.min, x.max, y.min, y.max, z.min, z.max, throttle_axis ? 3u : 2u, device};
}

JoystickPosition profile_position(const ControllerProfile& profile, const ControllerInputs& inputs,
                                  JoystickDeviceId device) {
    JoystickPosition position{axis_position(profile.aileron, inputs), axis_position(profile.elevator, inputs),
                              axis_position(profile.throttle, inputs), 0, device};
    if (button_held(profile.zoom_in_button, inputs)) {
        position.buttons |= joystick_button1;
    }
    if (button_held(profile.zoom_out_button, inputs)) {
        position.buttons |= joystick_button2;
    }
    return position;
}

}  // namespace avilo::platform
