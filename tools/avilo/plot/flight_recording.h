#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/flight_replay.h"
#include "app/recording_reader.h"
#include "cli/arguments.h"
#include "script/script_player.h"

namespace avilo::tool {

// The state after one flight step, in the units the pilot sees.
struct FlightSample {
    double seconds;   // since the start-up, from frame_period_ms and moves_per_frame
    double altitude;  // altitude-text units: (height + 1.8) x 5, not cut to whole fives
    double speed;     // speed-text units: speed x 100
    double throttle;
    double elevator;
    double aileron;
    double x;         // world units, over the ground
    double y;
};

enum class FlightEventKind { lift_off, touchdown, crash };

struct FlightEvent {
    FlightEventKind kind;
    double seconds;
    double x;
    double y;
};

struct FlightRecording {
    std::string name;  // the plane file as given, or the built-in trainer
    std::vector<FlightSample> samples;  // the start, then steps; a long flight keeps every n-th step
    std::vector<FlightEvent> events;    // every one, in the order they happened
};

inline constexpr std::size_t most_recorded_samples = 20000;

// Flies as avilo fly does, the aircraft of this plane file (none: the built-in trainer) under the
// player's script, and records it. A plane file that cannot be opened ends the tool (status 1).
FlightRecording record_flight(const Arguments& arguments, ScriptPlayer& player, bool from_file,
                              const std::string& plane_file);

// Samples a replay that has started, for its ticks at its own pace, with the given name. The
// replay is then finished.
FlightRecording record_replay(FlightReplay& replay, const Recording& recording, std::string name);

}  // namespace avilo::tool
