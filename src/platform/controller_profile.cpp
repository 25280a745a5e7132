#include "platform/controller_profile.h"

#include <initializer_list>
#include <utility>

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

struct Travel {
    std::int32_t min, max;
};

// The travel in force: one whose minimum lies above its maximum gives SDL's whole travel, and
// either end is held inside SDL's range.
Travel travel_of(const AxisSource& source) {
    if (source.min > source.max) {
        return Travel{sdl_axis_min, sdl_axis_max};
    }
    return Travel{held_in_sdl_range(source.min), held_in_sdl_range(source.max)};
}

// Whether the source reads over the centred span. A low rate of its own puts it there whether
// the switch is held or not, so that the capabilities do not change with the switch.
bool reads_centred(const AxisSource& source) {
    return has_centre(source) || !has_neutral_shape(source) || source.low_rate != same_as_rate;
}

RawRange raw_travel(const AxisSource& source) {
    if (reads_centred(source)) {
        return RawRange{0, centred_travel};
    }
    const Travel travel = travel_of(source);
    const std::int32_t min = travel.min;
    const std::int32_t max = travel.max;
    const std::uint32_t low = raw_position(min, false);
    const std::uint32_t high = raw_position(max, false);
    return source.reverse ? RawRange{raw_top - high, raw_top - low} : RawRange{low, high};
}

// Each half of the travel onto its half of 0 to centred_travel, in 64-bit integers, which hold
// every product exactly; the quotient rounds down, so that only the ends reach the ends.
constexpr std::int64_t centred_half = centred_travel / 2;
constexpr std::int64_t per_mille = 1000;

// The stick's place about its centre, -centred_half to centred_half, shaped: every quotient is
// of exact 64-bit products, each step is monotonic and keeps both ends and the centre.
std::int64_t shaped(std::int64_t p, const AxisSource& source) {
    const std::int64_t band = source.deadband * centred_half / per_mille;
    const std::int64_t magnitude = p < 0 ? -p : p;
    const std::int64_t outside =
        magnitude <= band || band >= centred_half ? 0 : (magnitude - band) * centred_half / (centred_half - band);
    std::int64_t x = p < 0 ? -outside : outside;
    const std::int64_t k2 = centred_half * centred_half;
    x = (x * (per_mille - source.expo) * k2 + source.expo * x * x * x) / (per_mille * k2);
    x = x * source.rate / per_mille + source.trim * centred_half / per_mille;
    return x < -centred_half ? -centred_half : (x > centred_half ? centred_half : x);
}

std::uint32_t centred_position(std::int32_t value, const AxisSource& source) {
    const Travel travel = travel_of(source);
    const std::int64_t v = value < travel.min ? travel.min : (value > travel.max ? travel.max : value);
    const std::int64_t half = centred_half;
    // Without a centre key the middle of the travel, rounded down, stands for it.
    const std::int64_t centre =
        has_centre(source) ? source.centre : travel.min + (static_cast<std::int64_t>(travel.max) - travel.min) / 2;
    std::int64_t raw = half;
    if (v < centre) {
        raw = (v - travel.min) * half / (centre - travel.min);
    } else if (v > centre) {
        raw = half + (v - centre) * half / (travel.max - centre);
    }
    if (!has_neutral_shape(source)) {
        raw = half + shaped(raw - half, source);
    }
    const auto position = static_cast<std::uint32_t>(raw);
    return source.reverse ? centred_travel - position : position;
}

std::uint32_t axis_position(const AxisSource& source, const ControllerInputs& inputs, bool low_rate) {
    const bool present = source.axis >= 0 && source.axis < inputs.axis_count && source.axis < max_controller_axes;
    const std::int32_t value = present ? inputs.axes[source.axis] : 0;
    if (!reads_centred(source)) {
        return raw_position(value, source.reverse);
    }
    if (low_rate && source.low_rate != same_as_rate) {
        AxisSource low = source;
        low.rate = source.low_rate;
        return centred_position(value, low);
    }
    return centred_position(value, source);
}

struct StickMode {
    std::int32_t aileron, elevator, throttle;  // SDL axes
};

constexpr StickMode stick_modes[] = {{2, 1, 3}, {2, 3, 1}, {0, 1, 3}, {0, 3, 1}};

}  // namespace

bool button_held(std::int32_t button, const ControllerInputs& inputs) {
    return button >= 0 && button < inputs.button_count && button < max_controller_buttons && inputs.buttons[button];
}

bool has_centre(const AxisSource& source) {
    const Travel travel = travel_of(source);
    return source.centre != no_centre && source.centre >= travel.min && source.centre <= travel.max;
}

bool has_neutral_shape(const AxisSource& source) {
    return source.deadband == 0 && source.expo == 0 && source.rate == 1000 && source.trim == 0;
}

void apply_stick_mode(ControllerProfile& profile, std::int32_t mode) {
    if (mode < 1 || mode > 4) {
        return;
    }
    const StickMode& axes = stick_modes[mode - 1];
    for (const auto& [source, axis] : {std::pair{&profile.aileron, axes.aileron},
                                       std::pair{&profile.elevator, axes.elevator},
                                       std::pair{&profile.throttle, axes.throttle}}) {
        source->axis = axis;
        source->reverse = false;
        source->min = sdl_axis_min;
        source->max = sdl_axis_max;
    }
    profile.mode = mode;
}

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
    const bool low_rate = button_held(profile.low_rate_button, inputs);
    JoystickPosition position{axis_position(profile.aileron, inputs, low_rate),
                              axis_position(profile.elevator, inputs, low_rate),
                              axis_position(profile.throttle, inputs, low_rate), 0, device};
    if (button_held(profile.zoom_in_button, inputs)) {
        position.buttons |= joystick_button1;
    }
    if (button_held(profile.zoom_out_button, inputs)) {
        position.buttons |= joystick_button2;
    }
    return position;
}

}  // namespace avilo::platform
