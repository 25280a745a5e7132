#include "flight_conditions.h"

#include <cstddef>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "sim/flight_step.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo::bench {
namespace {

// From this step on the controls are held at these positions.
struct ControlChange {
    int step;
    double elevator;  // -1 to 1
    double aileron;   // -1 to 1
    double throttle;  // 0 to 1
};

// Full throttle along the runway, lift-off on full up elevator, then a climb.
constexpr ControlChange take_off[] = {
    {0, 0.0, 0.0, 1.0},     {40, -1.0, 0.0, 1.0},   {80, -0.52, 0.0, 1.0},  {100, -0.54, 0.0, 1.0},
    {120, -0.42, 0.0, 1.0}, {140, -0.39, 0.0, 1.0}, {160, -0.35, 0.0, 1.0}, {180, -0.32, 0.0, 1.0},
    {200, -0.3, 0.0, 1.0},
};

struct Schedule {
    const ControlChange* changes;
    std::size_t count;
    ControlChange last;  // appended after the take-off
    int steps;           // flown in all
};

// An empty name, which no file can have, gives the built-in aircraft without reading a file.
constexpr const char* built_in_aircraft = "";

void fly(const Schedule& schedule) {
    aircraft_params = default_aircraft_params;
    set_up_aircraft(built_in_aircraft);
    launch_aircraft();
    for (int step = 0; step < schedule.steps; ++step) {
        const ControlChange* held = nullptr;
        for (std::size_t i = 0; i < schedule.count; ++i) {
            if (schedule.changes[i].step <= step) {
                held = &schedule.changes[i];
            }
        }
        if (schedule.last.step <= step) {
            held = &schedule.last;
        }
        if (held != nullptr && flight_state.crashed == 0) {
            flight_state.elevator = held->elevator;
            flight_state.aileron = held->aileron;
            flight_state.throttle = held->throttle;
        }
        flight_step();
        project_scene();
    }
}

}  // namespace

const char* condition_name(FlightCondition condition) {
    switch (condition) {
        case FlightCondition::on_the_ground: return "on_the_ground";
        case FlightCondition::climbing: return "climbing";
        case FlightCondition::banked_turn: return "banked_turn";
        case FlightCondition::crashed: return "crashed";
    }
    return "unknown";
}

bool fly_into(FlightCondition condition) {
    constexpr std::size_t take_off_count = sizeof take_off / sizeof take_off[0];
    switch (condition) {
        case FlightCondition::on_the_ground:
            fly({take_off, 1, take_off[0], 30});
            return flight_state.airborne == 0 && flight_state.crashed == 0 && flight_state.speed > 0.0;
        case FlightCondition::climbing:
            fly({take_off, take_off_count, take_off[take_off_count - 1], 200});
            return flight_state.airborne != 0 && flight_state.crashed == 0 && flight_state.velocity.z > 0.0f;
        case FlightCondition::banked_turn:
            fly({take_off, take_off_count, {205, -0.35, -0.29, 0.6}, 300});
            return flight_state.airborne != 0 && flight_state.crashed == 0 && flight_state.side.z != 0.0f;
        case FlightCondition::crashed:
            // Full down elevator after the lift-off dives it into the ground.
            fly({take_off, 3, {100, 1.0, 0.0, 1.0}, 400});
            return flight_state.crashed != 0;
    }
    return false;
}

FlightSnapshot::FlightSnapshot() : state_(flight_state), view_scale_(aircraft_params.view_scale) {}

void FlightSnapshot::restore() const {
    flight_state = state_;
    aircraft_params.view_scale = view_scale_;
    update_marker_sizes();
}

}  // namespace avilo::bench
