#pragma once

#include "sound/sound_step.h"

namespace avilo {

// The numbers of the voices; docs/sound.md tells them in words.

// A plane with a thrust_coef below this has no motor at all: no engine note.
inline constexpr double engine_thrust_threshold = 0.0005;
// A plane with a thrust_coef up to this is a glider, as the launch decides: its motor (if any) is
// electric and stands still at zero throttle, and it has a variometer.
inline constexpr double glider_thrust_limit = 0.002;

// The engine's fundamental at zero and at full throttle, in Hz, at rest.
inline constexpr double engine_idle_hz = 60.0;
inline constexpr double engine_full_hz = 200.0;
// The propeller unloads as the model flies: the fundamental rises by this share per world unit a
// step of airspeed, up to engine_unload_speed.
inline constexpr double engine_unload_per_speed = 0.5;
inline constexpr double engine_unload_speed = 0.5;
// A powered plane's engine runs at this loudness at idle, rising to 1 at full throttle.
inline constexpr double engine_idle_level = 0.35;
// The slight random modulation of each step: of the frequency and of the loudness.
inline constexpr double engine_rough_pitch = 0.004;
inline constexpr double engine_rough_level = 0.05;

// The airspeed at which the airflow reaches its reference loudness and brightness.
inline constexpr double air_reference_speed = 0.4;
// The airflow's low-pass corner: this at rest, rising by air_corner_rise_hz at the reference speed.
inline constexpr double air_corner_hz = 300.0;
inline constexpr double air_corner_rise_hz = 3000.0;

// Full loudness within this distance from the eye, in world units; beyond it the loudness falls
// as near_distance / distance.
inline constexpr double near_distance = 5.0;

// The variometer: beeps above the dead band, a drone below the sink threshold, in world units a
// step of velocity.z; silent in between.
inline constexpr double vario_dead_band = 0.002;
inline constexpr double vario_sink_threshold = 0.02;
inline constexpr double vario_climb_limit = 0.1;
inline constexpr double vario_climb_hz = 600.0;            // the tone just above the dead band
inline constexpr double vario_climb_hz_per_climb = 10000.0;  // Hz more per unit a step of climb
inline constexpr double vario_beeps_hz = 2.0;               // beeps a second just above the dead band
inline constexpr double vario_beeps_per_climb = 80.0;       // beeps a second more per unit a step
inline constexpr double vario_sink_hz = 250.0;              // the drone at the sink threshold
inline constexpr double vario_sink_hz_per_sink = 2000.0;    // Hz less per unit a step more sink
inline constexpr double vario_sink_limit = 0.05;            // sink beyond the threshold that lowers it

// What one step makes the model's voices do, and how the eye hears them from where it is.
struct StepVoices {
    double engine_hz = 0.0;     // the engine's fundamental as the model makes it
    double engine_level = 0.0;  // 0 to 1; 0 when no motor runs
    double air_level = 0.0;     // the airflow's loudness, 0 at rest
    double air_coef = 0.0;      // the airflow's one-pole low-pass coefficient
    double climb = 0.0;         // velocity.z, world units a step
    double glider = 0.0;        // 1 for a glider, which has a variometer
    double distance = 0.0;      // from the eye, world units
    double left_gain = 0.0;     // the loudness at the eye times the pan, left
    double right_gain = 0.0;    // and right
};

// The voices of a step; engine_running is false once the model has crashed in this flight.
StepVoices step_voices(const SoundStep& step, bool engine_running);

// The engine's fundamental for a throttle and an airspeed, before any roughness.
double engine_frequency(double throttle, double speed);

// The variometer's tone and beeps a second for a climb (0 beeps: a continuous drone; 0 Hz: silent).
struct VarioTone {
    double hz = 0.0;
    double beeps_hz = 0.0;
};
VarioTone vario_tone(double climb);

}  // namespace avilo
