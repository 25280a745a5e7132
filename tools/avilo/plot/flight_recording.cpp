/*
 * Turns a running flight into a list of samples and events. A live flight is started here, while a
 * replay arrives already started; both then go through the same tick loop, where each flight step
 * calls back into a recorder that compares the shared flight state with what it remembered from
 * the step before. Events are looked for at every step, but samples are thinned on long flights.
 */
#include "plot/flight_recording.h"

#include <algorithm>
#include <cmath>

#include "app/frame_clock.h"
#include "report/report_table.h"
#include "run/start_up.h"
#include "sim/flight_state.h"

namespace avilo::tool {
namespace {

constexpr double ground_contact_height = 1.8;  // added to z so the model at rest shows 0
// Kept as a float because it is compared for exact equality; a double -1.8 differs from -1.8f.
constexpr float runway_height = -1.8f;         // where a launch on the runway puts the model
constexpr double altitude_text_units = 5.0;
constexpr double speed_text_units = 100.0;

struct Recorder {
    FlightRecording& recording;
    double steps_per_second;
    double keep_every;      // steps between kept samples
    double steps = 0.0;     // since the start-up
    bool was_airborne;
    bool was_on_ground;     // a step has ended on the ground since the latest lift-off
    bool was_crashed;

    void sample() {
        const FlightState& s = flight_state;
        recording.samples.push_back(FlightSample{
            steps / steps_per_second, (static_cast<double>(s.position.z) + ground_contact_height) * altitude_text_units,
            s.speed * speed_text_units, s.throttle, s.elevator, s.aileron, s.position.x, s.position.y});
    }

    void event(FlightEventKind kind) {
        const FlightState& s = flight_state;
        recording.events.push_back(FlightEvent{kind, steps / steps_per_second, s.position.x, s.position.y});
    }

    void after_step(bool last) {
        const FlightState& s = flight_state;
        steps += 1.0;
        const bool airborne = s.airborne != 0;
        if (airborne && !was_airborne && was_on_ground) {
            event(FlightEventKind::lift_off);
        }
        // A crash that ends the airborne state counts as a crash alone, not also as a touchdown.
        if (!airborne && was_airborne && s.crashed == 0) {
            event(FlightEventKind::touchdown);
        }
        if (s.crashed != 0 && !was_crashed) {
            event(FlightEventKind::crash);
        }
        // Uses the previous was_airborne, so it must run before the next line. The lift-off step
        // keeps the flag and the second airborne step clears it.
        was_on_ground = !airborne || (was_on_ground && !was_airborne);
        was_airborne = airborne;
        was_crashed = s.crashed != 0;
        if (last || std::fmod(steps, keep_every) == 0.0) {
            sample();
        }
    }
};

struct StepContext {
    Recorder& recorder;
    bool last_tick;
    std::uint32_t moves;
};

// The ticks from the start-up on, each after its events, the steps sampled.
template <typename BeforeTick>
void sample_ticks(FlightRecording& recording, std::uint32_t ticks, const Timing& timing, BeforeTick before_tick) {
    const double total_steps = static_cast<double>(ticks) * timing.moves;
    // With 50000 steps, 50000 / 20000 rounds up to 3, so every third step is kept, besides the
    // start and the last step.
    Recorder recorder{recording, timing.steps_per_second(),
                      std::max(1.0, std::ceil(total_steps / most_recorded_samples)), 0.0,
                      flight_state.airborne != 0, flight_state.position.z == runway_height,
                      flight_state.crashed != 0};
    recorder.sample();
    // When ticks is the largest 32-bit value, tick wraps to 0 and would never exceed it; the
    // second test ends the loop.
    for (std::uint32_t tick = 1; tick <= ticks && tick != 0; ++tick) {
        before_tick(tick);
        StepContext context{recorder, tick == ticks, timing.moves};
        frame_tick(timing.moves, [](std::uint32_t step, void* opaque) {
            auto& c = *static_cast<StepContext*>(opaque);
            c.recorder.after_step(c.last_tick && step == c.moves);
        }, &context);
    }
}

}  // namespace

FlightRecording record_flight(const Arguments& arguments, ScriptPlayer& player, bool from_file,
                              const std::string& plane_file) {
    FlightRecording recording;
    recording.name = from_file ? plane_file : "built-in trainer";
    Arguments one = arguments;
    one.has_plane_file = from_file;
    one.plane_file = plane_file;
    // The recorder takes its first airborne, ground and crash flags from flight_state, so the
    // start-up comes before the sampling.
    start_up(one);
    sample_ticks(recording, arguments.ticks, Timing{arguments.period_ms, arguments.moves},
                 [&player](std::uint32_t tick) { player.before_tick(tick); });
    return recording;
}

FlightRecording record_replay(FlightReplay& replay, const Recording& recording, std::string name) {
    FlightRecording sampled;
    sampled.name = std::move(name);
    // A negative period is taken as 0 below, since the cast to unsigned would turn -1 into
    // 4294967295.
    const std::int32_t period = recording.header.settings.frame_period_ms;
    sample_ticks(sampled, replay.ticks(),
                 Timing{period < 0 ? 0u : static_cast<std::uint32_t>(period), replay.steps_per_tick()},
                 [](std::uint32_t) {});
    replay.finish();
    return sampled;
}

}  // namespace avilo::tool
