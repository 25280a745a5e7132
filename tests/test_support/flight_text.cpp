/*
 * Builds one line of text out of the global flight state, vectors first, then the scalars, then
 * the two flags, so that comparing strings compares whole flights.
 */
#include "test_support/flight_text.h"

#include <cstdio>

#include "world/world.h"

namespace avilo::testing {

std::string flight_text() {
    const FlightState& s = flight_state;
    std::string text;
    // %a keeps every bit of a double; even -0x1.fffffffffffffp+1023 with its space takes 25
    // characters of the 40.
    const auto add = [&text](double value) {
        char field[40];
        std::snprintf(field, sizeof field, "%a ", value);
        text += field;
    };
    for (const Vector3& v : {s.position, s.velocity, s.forward, s.side, s.up, s.gravity_vector}) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    for (const double d : {s.speed, s.elevator, s.aileron, s.throttle, s.current_drag_coef, s.saved_drag_coef,
                           aircraft_params.view_scale}) {
        add(d);
    }
    return text + std::to_string(s.airborne) + " " + std::to_string(s.crashed);
}

}  // namespace avilo::testing
