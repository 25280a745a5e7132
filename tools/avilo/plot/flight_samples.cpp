#include "plot/flight_samples.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/ground_contact.h"
#include "report/report_table.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr double altitude_text_units = 5.0;
constexpr double speed_text_units = 100.0;

struct Sampler {
    FlightSamples& flight;
    double steps_per_second;
    double keep_every;      // steps between kept samples
    double steps = 0.0;     // since the start-up
    bool was_airborne;
    bool was_on_ground;     // a step has ended on the ground since the latest lift-off
    bool was_crashed;

    void sample() {
        const FlightState& s = flight_state;
        flight.samples.push_back(FlightSample{
            steps / steps_per_second, (static_cast<double>(s.position.z) + above_ground_offset) * altitude_text_units,
            s.speed * speed_text_units, s.throttle, s.elevator, s.aileron, s.position.x, s.position.y, s.crashed != 0});
    }

    void event(FlightEventKind kind) {
        const FlightState& s = flight_state;
        flight.events.push_back(FlightEvent{kind, steps / steps_per_second, s.position.x, s.position.y});
    }

    void after_step(bool last) {
        const FlightState& s = flight_state;
        steps += 1.0;
        const bool airborne = s.airborne != 0;
        if (airborne && !was_airborne && was_on_ground) {
            event(FlightEventKind::lift_off);
        }
        if (!airborne && was_airborne && s.crashed == 0) {
            event(FlightEventKind::touchdown);
        }
        if (s.crashed != 0 && !was_crashed) {
            event(FlightEventKind::crash);
        }
        // The step of a crash and the first after a new start are kept, so that the controls'
        // lines of the plot end and begin again exactly there.
        const bool crash_changed = (s.crashed != 0) != was_crashed;
        was_on_ground = !airborne || (was_on_ground && !was_airborne);
        was_airborne = airborne;
        was_crashed = s.crashed != 0;
        if (last || crash_changed || std::fmod(steps, keep_every) == 0.0) {
            sample();
        }
    }
};

// The ticks from the start-up on, the steps sampled.
struct SamplingFlight : TickFlight {
    Sampler& sampler;
    std::uint32_t ticks;
    std::uint32_t moves;
    bool observes_steps() const { return true; }
    void after_step(std::uint32_t tick, std::uint32_t step) { sampler.after_step(tick == ticks && step == moves); }
};

}  // namespace

FlightSamples sample_flight(HeadlessRun& run, std::uint32_t period_ms, std::string name) {
    FlightSamples sampled;
    sampled.name = std::move(name);
    const Timing timing{period_ms, run.steps_per_tick()};
    const std::uint32_t ticks = run.ticks();
    const double total_steps = static_cast<double>(ticks) * timing.moves;
    Sampler sampler{sampled, timing.steps_per_second(),
                    std::max(1.0, std::ceil(total_steps / most_kept_samples)), 0.0,
                    flight_state.airborne != 0, flight_state.position.z == ground_contact_height,
                    flight_state.crashed != 0};
    sampler.sample();
    SamplingFlight flight{{}, sampler, ticks, timing.moves};
    run.fly(flight);
    return sampled;
}

}  // namespace avilo::tool
