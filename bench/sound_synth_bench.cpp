// The synthesiser over a flight: what a second of sound at 48 kHz stereo costs as a share of one
// core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "sound/sound_synth.h"

namespace avilo::bench {
namespace {

constexpr std::int32_t frame_period_ms = 30;
constexpr std::int32_t frames_per_tick = frame_period_ms * sound_sample_rate / 1000;
// Ticks of a lap: a circuit past the eye that begins and ends on the runway.
constexpr std::int32_t lap_ticks = 2000;

// The step of a lap at tick: a take-off run, a climb out, a straight pass from left to right in
// front of the eye at 0.4 units a step, a turn far out and a landing. A glider flies the same
// lap with its motor off, climbing and sinking.
SoundStep lap_step(std::int32_t tick, std::int32_t step, std::int32_t steps, bool glider) {
    const double t = tick + static_cast<double>(step + 1) / steps;
    const double s = t / lap_ticks;  // 0 to 1 over the lap
    SoundStep sound;
    sound.thrust_coef = glider ? 0.0 : 0.0035;
    sound.throttle = s < 0.8 ? 1.0 : 0.2;
    sound.speed = s < 0.05 ? 8.0 * s : 0.4;
    const double x = -400.0 + 800.0 * s;
    const double z = s < 0.05 || s > 0.95 ? -1.8 : 30.0 * (1.0 - (2.0 * s - 1.0) * (2.0 * s - 1.0));
    sound.position = {static_cast<float>(x), 25.0f, static_cast<float>(z)};
    sound.velocity = {0.4f, 0.0f, static_cast<float>(glider ? 0.03 * (1.0 - 2.0 * s) : 0.0)};
    sound.airborne = s > 0.05 && s < 0.97 ? 1 : 0;
    sound.launches = 1;
    // The view looks down the field, so that the pass is panned from left to right.
    sound.right_axis = {1.0f, 0.0f, 0.0f};
    sound.view_axis = {0.0f, 1.0f, 0.0f};
    return sound;
}

void time_flight(benchmark::State& state) {
    const bool glider = state.range(0) != 0;
    const auto steps = static_cast<std::int32_t>(state.range(1));
    SoundSynth synth;
    SoundSettings settings;
    settings.on = true;
    synth.start(settings, frame_period_ms, steps);
    static std::array<std::int16_t, 2 * frames_per_tick> out{};
    std::int32_t tick = 0;
    for (auto _ : state) {
        for (std::int32_t step = 0; step < steps; ++step) {
            synth.add_step(lap_step(tick, step, steps, glider));
        }
        synth.end_tick();
        benchmark::DoNotOptimize(synth.render(out.data(), frames_per_tick));
        benchmark::ClobberMemory();
        tick = (tick + 1) % lap_ticks;
    }
    // The processor time per second of sound, in per cent: a tick's frames are frame_period_ms
    // of sound.
    const double sound_seconds = static_cast<double>(state.iterations()) * frame_period_ms / 1000.0;
    state.counters["percent_of_core"] =
        benchmark::Counter(sound_seconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(glider ? "glider, variometer" : "powered, engine and air");
}

BENCHMARK(time_flight)->ArgNames({"glider", "steps"})->Args({0, 1})->Args({1, 1})->Args({0, 10})->Args({0, 1000});

}  // namespace
}  // namespace avilo::bench

BENCHMARK_MAIN();
