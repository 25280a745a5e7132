#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recording/flight_replay.h"
#include "recording/recording_reader.h"
#include "run/headless_run.h"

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
    bool crashed;     // the model lies crashed: its controls fly nothing until the next start
};

enum class FlightEventKind { lift_off, touchdown, crash };

struct FlightEvent {
    FlightEventKind kind;
    double seconds;
    double x;
    double y;
};

struct FlightSamples {
    std::string name;  // the plane file as given, or the built-in trainer
    std::vector<FlightSample> samples;  // the start, then steps; a long flight keeps every n-th step
                                        // and every step that crashes or starts anew
    std::vector<FlightEvent> events;    // every one, in the order they happened
};

inline constexpr std::size_t most_kept_samples = 20000;

// Flies the run, which has started, for its ticks, and samples it with the given name; the
// seconds go by at period_ms a tick.
FlightSamples sample_flight(HeadlessRun& run, std::uint32_t period_ms, std::string name);

}  // namespace avilo::tool
