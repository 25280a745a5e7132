#include "sim/air.h"

#include <cmath>
#include <numbers>

namespace avilo {

Vector3 steady_wind(const AirSettings& settings) {
    // A wind from the bearing blows toward the opposite one.
    const double bearing = settings.wind_from * (std::numbers::pi / 180.0);
    const double speed = settings.wind_speed / 100.0;
    return Vector3{static_cast<float>(-speed * std::sin(bearing)), static_cast<float>(-speed * std::cos(bearing)),
                   0.0f};
}

Vector3 air_velocity_at(const AirSettings& settings, const AirState&, double, double, double) {
    return steady_wind(settings);
}

void start_air(const AirSettings&, AirState& state) { state.started = 1; }

void advance_air(const AirSettings& settings, AirState& state) {
    if (state.started == 0) {
        start_air(settings, state);
    }
}

}  // namespace avilo
