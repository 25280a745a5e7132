#pragma once

#include <cstdint>

namespace avilo {

// The nine values of a plane file, in file order. The flight step reads them; the plane file
// reader in src/aircraft fills them.
struct AircraftParams {
    double thrust_coef;               // velocity gained per step along forward at full throttle
    double drag_coef;                 // drag per step per unit of speed, in the air
    double lift_coef;                 // lift per step per unit of speed; also sizes the drawn wing
    double gravity;                   // downward velocity gained per step
    double roll_coef;                 // tilt of side toward up per step, per unit of aileron and speed
    double pitch_coef;                // elevator force per step per unit of speed at full elevator
    double view_scale;                // projection scale in logical screen units; changed by the zoom
    std::int32_t joystick_enabled;    // the stick drives elevator, aileron and the zoom
    std::int32_t joystick_throttle;   // the stick's third axis drives the throttle
};

// The built-in trainer, kept for every value a plane file does not supply.
inline constexpr AircraftParams default_aircraft_params{0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256.0, 1, 0};

}  // namespace avilo
