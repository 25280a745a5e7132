#include "sound/sound_voices.h"

#include <algorithm>
#include <cmath>

#include "sim/truncate.h"
#include "sound/sine_table.h"

namespace avilo {

double engine_frequency(double throttle, double speed) {
    const double clamped = std::clamp(throttle, 0.0, 1.0);
    const double unload = 1.0 + engine_unload_per_speed * std::clamp(speed, 0.0, engine_unload_speed);
    return (engine_idle_hz + (engine_full_hz - engine_idle_hz) * clamped) * unload;
}

VarioTone vario_tone(double climb) {
    if (climb > vario_dead_band) {
        const double c = std::min(climb, vario_climb_limit);
        return {vario_climb_hz + vario_climb_hz_per_climb * c, vario_beeps_hz + vario_beeps_per_climb * c};
    }
    if (climb < -vario_sink_threshold) {
        const double sink = std::min(-climb - vario_sink_threshold, vario_sink_limit);
        return {vario_sink_hz - vario_sink_hz_per_sink * sink, 0.0};
    }
    return {};
}

StepVoices step_voices(const SoundStep& step, bool engine_running) {
    StepVoices voices;
    const double throttle = std::clamp(step.throttle, 0.0, 1.0);
    const bool glider = step.thrust_coef <= glider_thrust_limit;
    voices.glider = glider ? 1.0 : 0.0;
    voices.engine_hz = engine_frequency(throttle, step.speed);
    if (engine_running && step.thrust_coef >= engine_thrust_threshold) {
        voices.engine_level = glider ? throttle : engine_idle_level + (1.0 - engine_idle_level) * throttle;
    }

    // The airflow's loudness grows with the dynamic pressure, its brightness with the speed.
    const double relative = std::clamp(step.speed / air_reference_speed, 0.0, 2.0);
    const double w = 2.0 * 3.14159265358979323846 * (air_corner_hz + air_corner_rise_hz * relative) / 48000.0;
    voices.air_coef = w / (1.0 + w);
    // Two low-passes in a row keep about sqrt(coef) / 2 of the noise; dividing by sqrt(coef) keeps
    // the loudness apart from the brightness.
    voices.air_level = relative * relative / std::sqrt(voices.air_coef);
    voices.climb = step.velocity.z;

    const double x = step.position.x;
    const double y = step.position.y;
    const double z = step.position.z;
    voices.distance = std::sqrt(x * x + y * y + z * z);
    double bearing = 0.0;  // -1 left to +1 right of the view
    if (voices.distance > 0.0) {
        bearing = (x * step.right_axis.x + y * step.right_axis.y + z * step.right_axis.z) / voices.distance;
        bearing = std::clamp(bearing, -1.0, 1.0);
    }
    // The equal-power pan: an angle from 0 (left) to a quarter turn (right).
    const std::uint32_t angle = static_cast<std::uint32_t>(truncate_to_int32((bearing + 1.0) * 536870912.0));
    const double loudness = near_distance / std::max(voices.distance, near_distance);
    voices.left_gain = loudness * sine_of_phase(angle + 1073741824u);
    voices.right_gain = loudness * sine_of_phase(angle);
    return voices;
}

}  // namespace avilo
