#pragma once

#include "world/world.h"

namespace avilo::bench {

// The kinds of flight a benchmark times, each reached by flying the built-in trainer from its
// launch with a fixed schedule of controls.
enum class FlightCondition { on_the_ground, climbing, banked_turn, crashed };

const char* condition_name(FlightCondition condition);

// Sets up the built-in trainer with its defaults, launches it and flies it into the condition,
// projecting the scene after every step as a frame tick does, so the scene is that of the last
// step. Returns false when the flight did not end in that condition.
bool fly_into(FlightCondition condition);

// The flight state at the end of fly_into, and a way back to it, so that a benchmark can keep
// timing steps of the same kind of flight however many it runs.
class FlightSnapshot {
public:
    FlightSnapshot();
    void restore() const;

private:
    FlightState state_;
    double view_scale_;  // the zoom at the snapshot, screen units
};

}  // namespace avilo::bench
