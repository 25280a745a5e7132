// Its own test program: it counts allocations with the allocation functions of
// tests/perf/counting_allocator.cpp.
#include <gtest/gtest.h>

#include <array>

#include "perf/counting_allocator.h"
#include "sound/sound_synth.h"

namespace avilo {
namespace {

// Once start has returned, adding steps, ending ticks, changing settings and rendering must not
// touch the heap. Only the work inside the lambda is counted, so start itself is free to allocate.
TEST(SoundSynthAllocationTest, TicksAllocateNothing) {
    struct Case {
        const char* name;
        std::int32_t frame_period_ms, moves_per_frame, steps_per_tick;
    };
    // A tick of a minute makes 60000 * 48 = 2,880,000 frames, while the render loop takes at most
    // 50 * 4096 = 204,800, so the backlog grows from tick to tick.
    const Case cases[] = {
        {"one step a tick", 30, 1, 1},
        {"more steps than are heard", 30, 1000, 1000},
        {"no steps", 30, 1, 0},
        {"a minute a tick", 60000, 1, 1},
    };
    SoundSynth synth;
    // Static storage keeps these 16 KB off the stack.
    static std::array<std::int16_t, 2 * 4096> out{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSettings settings;
        settings.on = true;
        synth.start(settings, c.frame_period_ms, c.moves_per_frame);
        const long allocations = perf::allocations_made_by([&] {
            for (std::int32_t tick = 0; tick < 60; ++tick) {
                for (std::int32_t i = 0; i < c.steps_per_tick; ++i) {
                    SoundStep step;
                    step.position = {static_cast<float>(tick - 30), 10.0f, 2.0f};
                    step.velocity = {1.0f, 0.0f, 0.01f};
                    step.speed = 0.3;
                    step.throttle = 0.7;
                    // The 60 ticks pass through a new launch at 20, the loss of the motor at 30, a
                    // landing at 40 and a crash at 50, so that those changes are counted too.
                    step.thrust_coef = tick < 30 ? 0.0035 : 0.0;
                    step.airborne = tick < 40 ? 1 : 0;
                    step.crashed = tick >= 50 ? 1 : 0;
                    step.launches = tick < 20 ? 1u : 2u;
                    synth.add_step(step);
                }
                synth.end_tick();
                if (tick == 10) {
                    synth.set_settings(settings);
                }
                // The minute's ticks are rendered in part, as a window that falls behind would.
                for (int chunk = 0; chunk < 50 && synth.render(out.data(), 4096) != 0; ++chunk) {
                }
            }
        });
        EXPECT_EQ(allocations, 0);
    }
}

}  // namespace
}  // namespace avilo
