#pragma once

#include "world/world.h"

namespace avilo::perf {

// From this tick on the controls are held at these positions: a take-off, a climb and a turn,
// so that the texts, the horizon, the shadow and the painter's order all change.
struct ControlChange {
    int tick;
    double elevator;  // -1 to 1
    double aileron;   // -1 to 1
    double throttle;  // 0 to 1
};

inline constexpr ControlChange flight[] = {
    {1, 0.0, 0.0, 1.0},     {40, -1.0, 0.0, 1.0},     {80, -0.52, 0.0, 1.0},    {100, -0.54, 0.0, 1.0},
    {120, -0.42, 0.0, 1.0}, {140, -0.39, 0.0, 1.0},   {160, -0.35, 0.0, 1.0},   {180, -0.32, 0.0, 1.0},
    {200, -0.3, 0.0, 1.0},  {205, -0.35, -0.29, 0.6}, {260, -0.4, -0.12, 0.6},
};
inline constexpr int flight_ticks = 320;

inline void hold_controls(int tick) {
    for (const ControlChange& change : flight) {
        if (change.tick == tick && flight_state.crashed == 0) {
            flight_state.elevator = change.elevator;
            flight_state.aileron = change.aileron;
            flight_state.throttle = change.throttle;
        }
    }
}

}  // namespace avilo::perf
