// The flight step with its scene projection, in each kind of flight.
#include <benchmark/benchmark.h>

#include "flight_conditions.h"
#include "sim/flight_step.h"
#include "world/air_settings.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo::bench {
namespace {

// Every this many steps the flight goes back to where it entered the condition, so that a
// long run stays in the kind of flight it is named after; the copy back costs a few
// nanoseconds in that many steps.
constexpr int steps_per_rewind = 256;

// The air a step in moving air is timed in: a wind with gusts and turbulence, and four thermals
// (air:1) or as many as the field holds (air:2), each of which every step looks at.
AirSettings timed_air(std::int64_t kind) {
    AirSettings air;
    if (kind == 0) {
        return air;
    }
    air.wind_speed = 5.0;
    air.wind_from = 30.0;
    air.gusts = 2.0;
    air.turbulence = 0.5;
    air.thermals = kind == 1 ? 4 : max_thermals;
    return air;
}

// The condition is reached in still air; the air given blows from the first timed step on.
void time_steps(benchmark::State& state, FlightCondition condition, void (*step)(),
                const AirSettings& air = AirSettings{}) {
    if (!fly_into(condition)) {
        state.SkipWithError("the schedule did not reach the condition");
        return;
    }
    flight_settings.air = air;
    air_state = AirState{};
    const FlightSnapshot snapshot;
    int left = steps_per_rewind;
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(scene_view);
        if (--left == 0) {
            snapshot.restore();
            left = steps_per_rewind;
        }
    }
    state.SetLabel(condition_name(condition));
    flight_settings.air = AirSettings{};
}

// A step as the frame tick runs it: the flight step, then its projection.
void step_and_project() {
    flight_step();
    project_scene();
}

void BM_flight_step(benchmark::State& state) {
    time_steps(state, static_cast<FlightCondition>(state.range(0)), step_and_project);
}

// The projection alone, of the state the condition left: the share of the step it takes.
void BM_project_scene(benchmark::State& state) {
    time_steps(state, static_cast<FlightCondition>(state.range(0)), project_scene);
}

// The flight step in still air (air:0) and in moving air (air:1 and 2), which looks up the air at
// the model and advances the gusts and the thermals in every step: alone, without the projection
// that takes most of BM_flight_step, and with it, as the tick runs it.
void BM_step_in_air(benchmark::State& state) {
    time_steps(state, static_cast<FlightCondition>(state.range(0)), flight_step, timed_air(state.range(1)));
}

void BM_flight_step_in_air(benchmark::State& state) {
    time_steps(state, static_cast<FlightCondition>(state.range(0)), step_and_project, timed_air(state.range(1)));
}

void conditions_in_air(benchmark::internal::Benchmark* b) {
    b->ArgNames({"condition", "air"});
    for (auto c : {FlightCondition::on_the_ground, FlightCondition::climbing, FlightCondition::banked_turn,
                   FlightCondition::crashed}) {
        for (const int air : {0, 1, 2}) {
            b->Args({static_cast<int>(c), air});
        }
    }
}

void conditions(benchmark::internal::Benchmark* b) {
    b->ArgName("condition");
    for (auto c : {FlightCondition::on_the_ground, FlightCondition::climbing, FlightCondition::banked_turn,
                   FlightCondition::crashed}) {
        b->Arg(static_cast<int>(c));
    }
}

BENCHMARK(BM_flight_step)->Apply(conditions);
BENCHMARK(BM_project_scene)->Apply(conditions);
BENCHMARK(BM_step_in_air)->Apply(conditions_in_air);
BENCHMARK(BM_flight_step_in_air)->Apply(conditions_in_air);

}  // namespace
}  // namespace avilo::bench

BENCHMARK_MAIN();
