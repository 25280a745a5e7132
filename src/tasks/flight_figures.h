#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tasks/figure_step.h"

namespace avilo {

// The figures of a flight, each of which a reader can count from avilo fly's rows.
struct FlightFigures {
    std::int64_t flight_time_ms = 0;              // the ticks times frame_period_ms, in milliseconds
    std::uint32_t landings = 0;                   // touchdowns without a crash
    std::uint32_t crashes = 0;                    // steps that crashed the model
    std::optional<std::int32_t> highest_altitude;  // the altitude text's highest number; none without a step
};

// Counts the figures of one flight from its steps and ticks, in the order they were flown. It
// holds a few numbers and allocates nothing, so the window can feed it every step of a live flight.
class FigureCounter {
public:
    // A flight step, as figure_step_from_world reads it after the step.
    void count_step(const FigureStep& step);
    // A frame tick that has ended.
    void count_tick() { ++ticks_; }

    // The figures so far. A period of 0 or below runs no timer, so its ticks take no time.
    FlightFigures figures(std::int32_t frame_period_ms) const;

private:
    std::uint32_t ticks_ = 0;
    bool stepped_ = false;              // a step has been counted
    FigureStep previous_;               // the step counted last
    std::uint32_t landings_ = 0;
    std::uint32_t crashes_ = 0;
    std::int32_t highest_altitude_ = 0;  // only once stepped_
};

// A whole number of tenths, at least 0, as a number to one decimal: 123 is "12.3".
std::string tenths_text(std::int64_t tenths);

// Milliseconds as seconds to one decimal, the nearest tenth and halves up: 12345 is "12.3",
// 12350 "12.4"; none below 0 is "0.0".
std::string seconds_text(std::int64_t milliseconds);

}  // namespace avilo
