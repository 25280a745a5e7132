#include "tasks/flight_figures.h"

namespace avilo {

void FigureCounter::count_step(const FigureStep& step) {
    // A launch puts the model back at its start and clears the crash but leaves airborne as it
    // was, so the first step after one may come down from a flight that is over: it is no landing.
    const bool launched = !stepped_ || step.launches != previous_.launches;
    const std::int32_t crashed_before = launched ? 0 : previous_.crashed;
    if (!launched && previous_.airborne != 0 && step.airborne == 0 && crashed_before == 0 && step.crashed == 0) {
        ++landings_;
    }
    if (crashed_before == 0 && step.crashed != 0) {
        ++crashes_;
    }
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

std::string seconds_text(std::int64_t milliseconds) {
    const std::int64_t tenths = milliseconds > 0 ? (milliseconds + 50) / 100 : 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace avilo
