#pragma once

#include <cstdint>

namespace avilo {

// The most thermals that stand over the field at a time; a larger setting flies with this many.
inline constexpr std::int32_t max_thermals = 16;

// One column of rising air, its core over (x, y) on the ground.
struct ThermalColumn {
    double x = 0.0;         // world units
    double y = 0.0;
    double radius = 0.0;    // of the core, world units; a ring of sink lies around it, out to twice this
    double strength = 0.0;  // the air's climb at the core in the thermal's prime, units per step
    double age = 0.0;       // flight steps lived
    double life = 0.0;      // flight steps it lives before another replaces it elsewhere
};

// The moving part of the air of one flight: the gusts' state and the thermals. It starts from the
// settings' seed on the first step in moving air and advances once per flight step.
struct AirState {
    std::int32_t started = 0;   // 1 once the seed has started it
    std::uint64_t random = 0;   // the generator's state
    // The gust's velocity about the steady wind, units per step: along the wind, across it (to the
    // right, looking downwind) and upward.
    double gust[3]{};
    // The gusts' filter for the turbulence it was worked out for (the setting turbulence): each
    // step keeps gust_keep of the gust and adds gust_mix times the deviation's share of noise.
    double gust_keep = 0.0;
    double gust_mix = 0.0;
    double gust_turbulence = 0.0;
    // The direction the wind blows toward, a unit vector on the ground, and the bearing (the
    // setting wind_from) it was worked out for, so that the sine and cosine are taken once a change.
    double toward_x = 0.0;
    double toward_y = 0.0;
    double toward_from = 0.0;
    ThermalColumn thermals[max_thermals]{};
    std::int32_t thermal_count = 0;
    std::int32_t thermal_checked = 0;  // the thermal whose life and place the latest step looked at
};

}  // namespace avilo
