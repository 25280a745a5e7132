/*
 * Tallies landings, crashes and the highest altitude from successive steps, and formats tenths and
 * seconds as text.
 */
#include "tasks/flight_figures.h"

namespace avilo {

void FigureCounter::count_step(const FigureStep& step) {
    const StepChange change = step_change(stepped_ ? &previous_ : nullptr, step);
    landings_ += change.touched_down ? 1 : 0;
    crashes_ += change.crashed ? 1 : 0;
    // The first step sets the peak whatever its value, so a flight wholly below zero keeps a
    // negative one.
    if (!stepped_ || step.altitude > highest_altitude_) {
        highest_altitude_ = step.altitude;
    }
    stepped_ = true;
    previous_ = step;
}

FlightFigures FigureCounter::figures(std::int32_t frame_period_ms) const {
    FlightFigures figures;
    const std::int64_t period = frame_period_ms > 0 ? frame_period_ms : 0;
    figures.flight_time_ms = static_cast<std::int64_t>(ticks_) * period;
    figures.landings = landings_;
    figures.crashes = crashes_;
    if (stepped_) {
        figures.highest_altitude = highest_altitude_;
    }
    return figures;
}

std::string tenths_text(std::int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string seconds_text(std::int64_t milliseconds) {
    // Rounds to the nearest tenth: 1250 ms gives 1300 / 100 = 13, shown as 1.3; zero or less gives
    // 0.0.
    return tenths_text(milliseconds > 0 ? (milliseconds + 50) / 100 : 0);
}

}  // namespace avilo
