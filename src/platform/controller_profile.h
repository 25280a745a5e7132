#pragma once

#include <cstdint>

#include "platform/joystick_device.h"

namespace avilo::platform {

inline constexpr std::int32_t sdl_axis_min = -32768;  // SDL's axis values run from here
inline constexpr std::int32_t sdl_axis_max = 32767;   // to here
inline constexpr std::int32_t no_axis = -1;           // a control that no axis drives
inline constexpr std::int32_t no_button = -1;         // a zoom that no button drives
inline constexpr std::int32_t max_controller_axes = 32;     // axes of a device that are read
inline constexpr std::int32_t max_controller_buttons = 64;  // buttons of a device that are read
inline constexpr std::int32_t no_centre = -32769;           // a travel without a centre point
inline constexpr std::int32_t same_as_rate = -1;            // a low rate that is the rate itself
inline constexpr std::int32_t no_stick_mode = 0;            // axes not filled from a stick mode

// Where one control comes from: an SDL axis, whether it is reversed, and the travel of the
// device's stick in SDL units, with the value at which the stick rests when it has one.
struct AxisSource {
    std::int32_t axis;  // SDL axis index, or no_axis
    bool reverse;       // the stick's low end gives the control's high end
    std::int32_t min;   // travel in SDL units, min to max
    std::int32_t max;
    std::int32_t centre = no_centre;  // min to max, or no_centre
    // The reading's shape, in thousandths: a deadband around the centre (0 to 500 of each half),
    // expo (0 to 1000), the rate (0 to 1000 of the full travel) and a trim (-1000 to 1000 of a
    // half), each neutral at its default.
    std::int32_t deadband = 0;
    std::int32_t expo = 0;
    std::int32_t rate = 1000;
    std::int32_t trim = 0;
    // The rate while the low-rate switch is on, in thousandths like rate; same_as_rate without
    // a key of its own.
    std::int32_t low_rate = same_as_rate;
    bool operator==(const AxisSource&) const = default;
};

// For one device, where each control of the joystick layer comes from: its x, y and third axis
// (aileron, elevator, throttle) and its buttons 1 and 2 (zoom in, zoom out); the buttons that
// work the program's functions; and what the reading does when the device goes.
struct ControllerProfile {
    AxisSource aileron{0, false, sdl_axis_min, sdl_axis_max};
    AxisSource elevator{1, false, sdl_axis_min, sdl_axis_max};
    AxisSource throttle{2, false, sdl_axis_min, sdl_axis_max};
    std::int32_t zoom_in_button = 0;   // SDL button index, or no_button
    std::int32_t zoom_out_button = 1;
    std::int32_t mode = no_stick_mode;  // the stick mode, 1 to 4, that filled the axes
    std::int32_t low_rate_button = no_button;  // held: each control reads at its low rate
    std::int32_t restart_button = no_button;   // pressed: Restart
    std::int32_t pause_button = no_button;     // pressed: the pilot's pause, on or off
    std::int32_t joystick_button = no_button;  // pressed: the joystick on or off (key j)
    std::int32_t throttle_button = no_button;  // pressed: the joystick's throttle on or off (key t)
    std::int32_t take_over_button = no_button;  // pressed: the pilot takes over from a replay
    bool failsafe = false;  // when the device goes in flight: throttle closed, surfaces centred
    bool operator==(const ControllerProfile&) const = default;
};

// The joystick as it always was: axes 0, 1 and 2 over SDL's whole range, buttons 0 and 1.
inline constexpr ControllerProfile identity_profile{};

// A game controller through SDL's mapping: the right stick flies, the right trigger (0 released,
// 32767 pressed) is the throttle, reversed so that released is closed, and the shoulders zoom.
// The trigger's travel ends at 32762: over 32762 units the scale, rounded to float, takes the
// released trigger to exactly the closed end, where 32767 units would leave one sixtieth open.
inline constexpr ControllerProfile gamepad_profile{
    {2, false, sdl_axis_min, sdl_axis_max}, {3, false, sdl_axis_min, sdl_axis_max}, {5, true, 0, 32762}, 10, 9};

// USB transmitters in the two common channel orders. The throttle stick's low end sends the
// lowest value, so it is reversed to close the throttle there; its travel of 65524 units makes
// both ends read exactly closed and full after the scale's rounding to float.
inline constexpr ControllerProfile transmitter_aetr_profile{
    {0, false, sdl_axis_min, sdl_axis_max}, {1, false, sdl_axis_min, sdl_axis_max}, {2, true, -32762, 32762}, 0, 1};
inline constexpr ControllerProfile transmitter_taer_profile{
    {1, false, sdl_axis_min, sdl_axis_max}, {2, false, sdl_axis_min, sdl_axis_max}, {0, true, -32762, 32762}, 0, 1};

// Fills the profile's three axes for a two-stick device flown in the stick mode (1 to 4), whose
// SDL axes 0 and 1 are the left stick's x and y and 2 and 3 the right stick's: mode 1 flies the
// aileron from axis 2, the elevator from 1 and the throttle from 3; mode 2 the aileron from 2,
// the elevator from 3 and the throttle from 1; mode 3 from 0, 1 and 3; mode 4 from 0, 3 and 1.
// Each control gets SDL's whole travel, not reversed; its centre and the shape of its reading
// stay as they are. The profile keeps the mode; any other mode leaves the profile as it was.
void apply_stick_mode(ControllerProfile& profile, std::int32_t mode);

// The raw span of a control with a centre: its raw positions run from 0 to this.
inline constexpr std::uint32_t centred_travel = 65536;

// True when the source has a centre that lies within its travel; one outside is not used.
bool has_centre(const AxisSource& source);

// True when the source's deadband, expo, rate and trim are all neutral. One that is not, or one
// with a low rate of its own, reads over centred_travel, about its centre or, without one, the middle of its travel: the deadband
// reads 0 around the centre, expo (1 - e) x + e x^3 of the stick's share x of its half, the rate
// scales that, the trim moves it, and the reading is held inside the span. Full stick gives the
// full control with expo and a deadband, the centre the neutral without a trim.
bool has_neutral_shape(const AxisSource& source);

// One reading of a device: every axis in SDL units and every button, as many as it has up to
// the limits above.
struct ControllerInputs {
    std::int32_t axis_count = 0;
    std::int16_t axes[max_controller_axes]{};
    std::int32_t button_count = 0;
    bool buttons[max_controller_buttons]{};
};

// True when the button is mapped, the device has it and it is held.
bool button_held(std::int32_t button, const ControllerInputs& inputs);

// The capabilities that calibration sees for a device with axis_count axes read through the
// profile: each control's travel plus 32768 (a reversed control's minimum is 65535 - (max +
// 32768), its maximum 65535 - (min + 32768)); three axes when the throttle's axis is mapped and
// the device has it, else two. A travel whose minimum lies above its maximum is refused: that
// control gets SDL's whole travel. A travel outside SDL's range is held inside it. A control
// with a centre inside its travel reads over centred_travel instead (see profile_position).
JoystickCaps profile_caps(const ControllerProfile& profile, std::int32_t axis_count, JoystickDeviceId device);

// The raw position that the joystick layer reads: each control's axis value plus 32768
// (reversed, 65535 minus that); an axis that is not mapped or that the device lacks reads SDL's
// centre, 0. A button that is not mapped or that the device lacks is never held. A control with
// a centre inside its travel maps each half of the travel onto its half of 0 to centred_travel
// (reversed, centred_travel minus that), the centre onto its middle: a span of a power of two
// makes the joystick layer's scale exact, so that the centre reads what a centred stick reads
// and each end reads exactly its end. While the low-rate button is held, each control with a
// low rate of its own reads at that rate in place of its rate.
JoystickPosition profile_position(const ControllerProfile& profile, const ControllerInputs& inputs,
                                  JoystickDeviceId device);

}  // namespace avilo::platform
