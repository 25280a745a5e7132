#pragma once

#include <cstdint>

namespace avilo {

// The air the model flies in, as the settings file's section "air" gives it. Every value at its
// default is still air, in which a flight is exactly the flight without any air.
struct AirSettings {
    double wind_speed = 0.0;        // the steady wind, in the speed text's units (100 per unit per step)
    double wind_from = 0.0;         // degrees clockwise seen from above: 0 from +y, 90 from +x
    double gusts = 0.0;             // the standard deviation of the wind's speed, in the same units
    double turbulence = 0.0;        // 0 to 1: how quickly gusts come and go, and how much they turn and lift
    std::int32_t thermals = 0;      // thermals standing over the flying area at a time
    double thermal_strength = 4.0;  // the air's climb at a thermal's core, in the altitude text's units per second
    double thermal_size = 20.0;     // a thermal's radius, world units
    std::int32_t air_seed = 1;      // the same seed gives the same gusts and thermals
    bool operator==(const AirSettings&) const = default;
};

// True when the air neither blows nor rises: no wind, no gusts and no thermals.
inline bool air_is_still(const AirSettings& air) {
    return air.wind_speed == 0.0 && air.gusts == 0.0 && air.thermals == 0;
}

}  // namespace avilo
