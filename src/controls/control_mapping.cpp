#include "controls/control_mapping.h"

#include "controls/joystick.h"
#include "sim/vector_helpers.h"
#include "view/camera.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double stick_gain = 0.025;                     // control travel per scaled stick unit
constexpr double throttle_per_unit = 0.016666666666666666;  // throttle per scaled third-axis unit

// a - b with the wrap-around of 32-bit machine arithmetic: readings come from configured
// ranges, so they are not bounded, and a signed overflow must not be undefined.
std::int32_t wrapping_difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Buttons to zoom modes, by the two released-flags (0 while held).
struct ZoomButtons {
    std::int32_t button1_up;
    std::int32_t button2_up;
    std::int32_t mode;
};

constexpr ZoomButtons zoom_buttons[] = {
    {0, 0, zoom_reset},
    {0, 1, zoom_in},
    {1, 0, zoom_out},
};

void map_stick() {
    FlightState& state = flight_state;
    const JoystickState& j = joystick_state;
    state.elevator = stick_elevator(j.joy_y);
    state.aileron = stick_aileron(j.joy_x);
    if (aircraft_params.joystick_throttle != 0) {
        state.throttle = stick_throttle(j.joy_z);
    }
    for (const ZoomButtons& row : zoom_buttons) {
        if (row.button1_up == j.joy_button1_up && row.button2_up == j.joy_button2_up) {
            zoom(row.mode);
        }
    }
}

}  // namespace

double stick_elevator(std::int32_t joy_y) {
    return clamp_unit(static_cast<double>(wrapping_difference(stick_centre_y, joy_y)) * stick_gain);
}

double stick_aileron(std::int32_t joy_x) {
    return clamp_unit(static_cast<double>(wrapping_difference(stick_centre_x, joy_x)) * stick_gain);
}

double stick_throttle(std::int32_t joy_z) {
    const double throttle = static_cast<double>(wrapping_difference(joy_z_range, joy_z)) * throttle_per_unit;
    if (throttle > 1.0) {
        return 1.0;
    }
    if (throttle < 0.0) {
        return 0.0;
    }
    return throttle;
}

void poll_controls() {
    if (aircraft_params.joystick_enabled != 0 && flight_state.crashed == 0 && read_joystick() == 0) {
        map_stick();
    }
}

void check_joystick() {
    if (aircraft_params.joystick_enabled != 0 && read_joystick() != 0) {
        aircraft_params.joystick_enabled = 0;
    }
}

}  // namespace avilo
