// The flight step with its scene projection, in each kind of flight.
#include <benchmark/benchmark.h>

#include "flight_conditions.h"
#include "sim/flight_step.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo::bench {
namespace {

// Every this many steps the flight goes back to where it entered the condition, so that a
// long run stays in the kind of flight it is named after; the copy back costs a few
// nanoseconds in that many steps.
constexpr int steps_per_rewind = 256;

void time_steps(benchmark::State& state, FlightCondition condition, void (*step)()) {
    if (!fly_into(condition)) {
        state.SkipWithError("the schedule did not reach the condition");
        return;
    }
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

void conditions(benchmark::internal::Benchmark* b) {
    b->ArgName("condition");
    for (auto c : {FlightCondition::on_the_ground, FlightCondition::climbing, FlightCondition::banked_turn,
                   FlightCondition::crashed}) {
        b->Arg(static_cast<int>(c));
    }
}

BENCHMARK(BM_flight_step)->Apply(conditions);
BENCHMARK(BM_project_scene)->Apply(conditions);

}  // namespace
}  // namespace avilo::bench

BENCHMARK_MAIN();
