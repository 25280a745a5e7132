/*
 * Flies the same flight at several tick lengths and move counts, and compares what LiveSound
 * writes with what a separate SoundSynth makes of the same steps. StepTap is installed as the
 * world's step listener, records the steps and passes the calls on, while KeepingOutput gathers
 * the samples. After the flight the recorded steps are replayed, the muted ticks are zeroed in the
 * expected samples, and the two runs must match exactly.
 */
#include "sound/live_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/application.h"
#include "game/frame_clock.h"
#include "perf/allocation_flight.h"
#include "platform/audio_output.h"
#include "platform/services.h"
#include "sound/sound_synth.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

// An output that keeps every frame it is given, in order, and what it was told.
class KeepingOutput final : public platform::AudioOutput {
public:
    std::vector<std::int16_t> samples;
    std::size_t writes = 0;
    std::size_t largest_write = 0;
    std::size_t tick_frames = 0;

    bool open(std::int32_t, std::string&) override { return true; }
    void close() override {}
    void write(const std::int16_t* given, std::size_t frames) override {
        // A frame is one left and one right sample, hence twice as many values as frames.
        samples.insert(samples.end(), given, given + frames * 2);
        ++writes;
        largest_write = std::max(largest_write, frames);
    }
    void set_tick_frames(std::size_t frames) override { tick_frames = frames; }
    void set_paused(bool) override {}
    std::uint64_t underruns() const override { return 0; }
    std::uint64_t dropped_frames() const override { return 0; }
};

// Stands between the tick and the live sound, keeping each step it hears as the sound hears it
// and where each tick ends, so that a synthesiser of its own can be fed the same afterwards.
class StepTap final : public StepListener {
public:
    explicit StepTap(LiveSound& live) : live_(live) {}
    std::vector<SoundStep> steps;
    std::vector<std::size_t> tick_ends;  // steps heard by the end of each tick

    void step_done() override {
        // Taken before the call is passed on, while the world is in the state the live sound is
        // about to read.
        steps.push_back(sound_step_from_world());
        live_.step_done();
    }
    void tick_done() override {
        // A running total: three moves a tick give 3, 6, 9 and so on, and a tick without moves
        // repeats the last total.
        tick_ends.push_back(steps.size());
        live_.tick_done();
    }

private:
    LiveSound& live_;
};

// The samples a synthesiser of its own makes from the steps, rendered in one go after each tick.
std::vector<std::int16_t> rendered_alone(const StepTap& tap, const SoundSettings& settings, std::int32_t period_ms,
                                         std::int32_t moves) {
    SoundSynth synth;
    synth.start(settings, period_ms, moves);
    std::vector<std::int16_t> samples;
    std::size_t step = 0;
    // The step index runs on from tick to tick. A tick without steps still ends and still has its
    // frames rendered.
    for (std::size_t end : tap.tick_ends) {
        for (; step < end; ++step) {
            synth.add_step(tap.steps[step]);
        }
        synth.end_tick();
        const std::size_t at = samples.size();
        samples.resize(at + synth.pending_frames() * 2);
        // The buffer was sized from pending_frames, so render must deliver exactly that many
        // frames.
        EXPECT_EQ(synth.render(samples.data() + at, (samples.size() - at) / 2), (samples.size() - at) / 2);
    }
    return samples;
}

TEST(LiveSoundTest, TheTickPlaysWhatTheSynthesiserMakesOfTheSameStepsAndSilenceWhileMuted) {
    struct Case {
        const char* name;
        std::int32_t period_ms;
        std::int32_t moves;
        // With both left at 0 no tick is muted, since ticks count from 1 and tick < 0 does not
        // hold.
        int muted_from = 0;  // the ticks from this one up to muted_to are muted
        int muted_to = 0;
    };
    const Case cases[] = {
        {"the shipped pace", 30, 1},
        {"three moves a tick", 30, 3},
        {"ticks of 100 ms, more than the live buffer holds", 100, 2},
        {"no move in a tick", 30, 0},
        {"muted for part of the flight, heard the same after", 30, 1, 100, 200},
        {"muted from the first tick to the last", 55, 2, 1, perf::flight_ticks + 1},
    };
    SoundSettings settings;
    settings.on = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        testing::RecordingSurface surface;
        platform::services().surface = &surface;
        load_aircraft("");
        flight_settings.frame_period_ms = c.period_ms;
        flight_settings.moves_per_frame = c.moves;

        KeepingOutput output;
        LiveSound live(output);
        live.start(settings, c.period_ms, c.moves);
        StepTap tap(live);
        world.run.step_listener = &tap;
        // 48 frames a millisecond: a tick of 30 ms has 1440 frames and one of 100 ms has 4800.
        const std::size_t tick_frames = static_cast<std::size_t>(c.period_ms) * 48;
        std::vector<bool> muted;
        bool flew = false;
        for (int tick = 1; tick <= perf::flight_ticks; ++tick) {
            perf::hold_controls(tick);
            muted.push_back(tick >= c.muted_from && tick < c.muted_to);
            // Set before the tick runs, so that the mute covers the whole of that tick's sound.
            live.set_muted(muted.back());
            frame_tick(static_cast<std::uint32_t>(c.moves));
            surface.calls.clear();
            flew = flew || flight_state.airborne != 0;
        }
        // The listener and the surface are plain pointers to objects of this iteration, so both
        // are taken out before those objects go.
        world.run.step_listener = nullptr;

        EXPECT_EQ(output.tick_frames, tick_frames);
        // At this limit the 4800 frames of a 100 ms tick need at least three writes.
        EXPECT_LE(output.largest_write, 2048u);
        EXPECT_EQ(tap.steps.size(), static_cast<std::size_t>(perf::flight_ticks * c.moves));
        // The replay knows nothing of muting. The samples after a muted stretch therefore match
        // only if the live synthesiser kept taking steps while it was muted.
        std::vector<std::int16_t> expected = rendered_alone(tap, settings, c.period_ms, c.moves);
        ASSERT_EQ(expected.size(), perf::flight_ticks * tick_frames * 2);
        if (c.moves > 0) {
            // Guards against a match of silence with silence.
            EXPECT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<std::ptrdiff_t>(expected.size()))
                << "the flight is heard";
        }
        // Index 0 stands for tick 1, the first one pushed.
        for (std::size_t tick = 0; tick < muted.size(); ++tick) {
            if (muted[tick]) {
                std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(tick * tick_frames * 2), tick_frames * 2, 0);
            }
        }
        ASSERT_EQ(output.samples.size(), expected.size());
        EXPECT_TRUE(output.samples == expected) << "the live sound differs from the synthesiser's";
        if (c.moves > 0) {
            EXPECT_TRUE(flew) << "the flight must leave the ground";
        }
        platform::services().surface = nullptr;
    }
    testing::reset_program_state();
}

}  // namespace
}  // namespace avilo
