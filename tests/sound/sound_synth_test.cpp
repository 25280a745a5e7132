/*
 * Feeds SoundSynth made-up flights and measures the frames that come out. A Flight describes
 * settings, pace and the steps of each tick; render_flight plays it through a fresh synthesiser
 * and returns the interleaved stereo samples. The tests then look at pitch, Doppler shift,
 * loudness, balance, the variometer, the voice switches and the delay of sound on its way to the
 * eye. Window positions are in frames, at 48 to the millisecond, and leave room for the sound to
 * arrive.
 */
#include "sound/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "sound/sound_voices.h"
#include "test_support/sound_analysis.h"

namespace avilo {
namespace {

using testing::balance;
using testing::Channel;
using testing::channel_rms;
using testing::dominant_frequency;

constexpr double frames_per_step = 1440.0;  // 30 ms a tick, one step a tick

// The eye looks along +y with its right ear toward +x.
SoundStep still_step(float x, float y, float z) {
    SoundStep step;
    step.position = {x, y, z};
    // High enough to count as a powered plane, whose engine is heard even at idle; 0.0015, used
    // further down, is a small motor that falls silent at zero throttle.
    step.thrust_coef = 0.0035;
    step.throttle = 0.5;
    step.launches = 1;
    step.right_axis = {1.0f, 0.0f, 0.0f};
    step.view_axis = {0.0f, 1.0f, 0.0f};
    return step;
}

SoundSettings settings_of(bool engine, bool air, bool variometer, std::int32_t volume = 80) {
    SoundSettings settings;
    settings.on = true;
    settings.engine = engine;
    settings.air = air;
    settings.variometer = variometer;
    settings.volume = volume;
    return settings;
}

struct Flight {
    SoundSettings settings = settings_of(true, true, true);
    std::int32_t frame_period_ms = 30;
    std::int32_t moves_per_frame = 1;
    std::int32_t ticks = 0;
    // The steps of a tick: fills steps for tick number `tick`.
    std::function<void(std::int32_t tick, std::vector<SoundStep>& steps)> steps_of;
    // The size of the pieces asked of render, which must not affect the samples.
    std::size_t chunk_frames = 4096;
    std::int32_t silenced_from_tick = -1;  // before this tick's steps the volume goes to 0
};

// Everything the flight's ticks give, rendered after each tick as the live sound does.
std::vector<std::int16_t> render_flight(const Flight& flight) {
    SoundSynth synth;
    synth.start(flight.settings, flight.frame_period_ms, flight.moves_per_frame);
    std::vector<std::int16_t> frames;
    std::vector<std::int16_t> chunk(2 * flight.chunk_frames);
    std::vector<SoundStep> steps;
    for (std::int32_t tick = 0; tick < flight.ticks; ++tick) {
        // Comes before the tick's steps are added, so the new volume holds for that tick from its
        // first frame.
        if (tick == flight.silenced_from_tick) {
            SoundSettings silenced = flight.settings;
            silenced.volume = 0;
            synth.set_settings(silenced);
        }
        steps.clear();
        flight.steps_of(tick, steps);
        for (const SoundStep& step : steps) {
            synth.add_step(step);
        }
        synth.end_tick();
        // Empties the synthesiser before the next tick begins; render returns 0 when nothing is
        // left. It counts frames, so twice as many samples are copied.
        while (const std::size_t written = synth.render(chunk.data(), flight.chunk_frames)) {
            frames.insert(frames.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(2 * written));
        }
    }
    return frames;
}

// A flight of the same step every tick.
Flight still_flight(const SoundStep& step, std::int32_t ticks, SoundSettings settings = settings_of(true, false, false)) {
    Flight flight;
    flight.settings = settings;
    flight.ticks = ticks;
    // The step is captured by value because the returned Flight outlives the parameter.
    flight.steps_of = [step](std::int32_t, std::vector<SoundStep>& steps) { steps.push_back(step); };
    return flight;
}

bool silent(const std::vector<std::int16_t>& frames, std::size_t first = 0, std::size_t count = SIZE_MAX) {
    // The range is in frames. SIZE_MAX means to the end and is tested first, so that first + count
    // is not computed from it and cannot wrap. A range starting at or beyond the end looks at
    // nothing and counts as silent.
    const std::size_t end = std::min(frames.size() / 2, count == SIZE_MAX ? frames.size() / 2 : first + count);
    for (std::size_t i = 2 * first; i < 2 * end; ++i) {
        if (frames[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST(SoundSynthTest, SameStepsGiveTheSameFramesAndEachTickItsFrames) {
    // A busy flight: throttle and speed changing, a climb, a touchdown and a crash.
    const auto busy = [](std::int32_t tick, std::vector<SoundStep>& steps, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            // Spreads the steps evenly over the tick: four steps in tick 10 give 10, 10.25, 10.5
            // and 10.75.
            const double s = tick + static_cast<double>(i) / std::max(count, 1);
            SoundStep step = still_step(static_cast<float>(-30.0 + s), 15.0f, static_cast<float>(3.0 - 0.1 * s));
            step.velocity = {1.0f, 0.0f, -0.1f};
            step.speed = 0.3;
            step.throttle = (tick % 7) / 6.0;
            step.airborne = tick < 20 ? 1 : 0;
            step.crashed = tick >= 30 ? 1 : 0;
            steps.push_back(step);
        }
    };
    struct Case {
        const char* name;
        std::int32_t frame_period_ms, moves_per_frame, steps_per_tick, ticks;
    };
    const Case cases[] = {
        {"one step a tick", 30, 1, 1, 40},
        {"no steps", 30, 1, 0, 5},
        {"four steps a tick", 25, 4, 4, 40},
        {"more steps than are heard", 30, 1000, 1000, 40},
        {"fewer steps than expected", 30, 8, 3, 40},
        {"a minute a tick", 60000, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flight flight;
        flight.frame_period_ms = c.frame_period_ms;
        flight.moves_per_frame = c.moves_per_frame;
        flight.ticks = c.ticks;
        const std::int32_t count = c.steps_per_tick;
        flight.steps_of = [&busy, count](std::int32_t tick, std::vector<SoundStep>& steps) { busy(tick, steps, count); };
        const std::vector<std::int16_t> first = render_flight(flight);
        // 777 does not divide a tick: 1440 frames now come as 777 and 663 where 4096 took them in
        // one piece. Equal results show that the state carries over from one render call to the
        // next.
        flight.chunk_frames = 777;
        const std::vector<std::int16_t> second = render_flight(flight);
        // The length depends on the tick's duration and not on its steps: 40 ticks of 30 ms give 2
        // * 1440 * 40 = 115,200 samples.
        EXPECT_EQ(first.size(), 2u * static_cast<std::size_t>(c.frame_period_ms) * 48u * static_cast<std::size_t>(c.ticks));
        EXPECT_TRUE(first == second);
        // A flight without steps still yields its frames, but they are all zero.
        EXPECT_EQ(silent(first), c.steps_per_tick == 0);
    }
}

TEST(SoundSynthTest, TheEnginesFundamentalFollowsTheThrottleAtRest) {
    struct Case {
        const char* name;
        double throttle;
    };
    const Case cases[] = {{"idle", 0.0}, {"quarter", 0.25}, {"half", 0.5}, {"full", 1.0}};
    double previous = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundStep step = still_step(4.5f, -4.0f, -1.8f);
        step.throttle = c.throttle;
        const std::vector<std::int16_t> frames = render_flight(still_flight(step, 60));
        // Skips the first tenth of a second, while the sound is still arriving. The window ends at
        // frame 70,336 of the 86,400 that 60 ticks give.
        const double measured = dominant_frequency(frames, Channel::both, 4800, 65536);
        EXPECT_NEAR(measured, engine_frequency(c.throttle, 0.0), 0.005 * engine_frequency(c.throttle, 0.0));
        // Needs the cases in order of rising throttle: the note must climb by more than a tenth
        // from one to the next.
        EXPECT_GT(measured, previous * 1.1);
        previous = measured;
    }
    // The propeller unloads as the model flies.
    SoundStep flying = still_step(4.5f, -4.0f, -1.8f);
    // Just the speed changes while the position stays put, so no Doppler shift mixes with the rise
    // of 1.2 times.
    flying.speed = 0.4;
    const std::vector<std::int16_t> frames = render_flight(still_flight(flying, 60));
    EXPECT_NEAR(dominant_frequency(frames, Channel::both, 4800, 65536), 1.2 * engine_frequency(0.5, 0.0),
                0.005 * engine_frequency(0.5, 0.4));
}

TEST(SoundSynthTest, AFlyByIsHigherApproachingThanRecedingByTheDopplerFactor) {
    struct Case {
        const char* name;
        double speed;  // world units a step
    };
    const Case cases[] = {{"a fast pass", 1.0}, {"a racer's pass", 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A straight pass along x, 10 units in front of the eye, from x = -500 to x = 500.
        const double start = -500.0;
        // The pass covers 1000 units, so a speed of 1 takes 1000 ticks and a speed of 0.4 takes
        // 2500.
        const std::int32_t ticks = static_cast<std::int32_t>(1000.0 / c.speed);
        Flight flight;
        flight.settings = settings_of(true, false, false);
        flight.ticks = ticks;
        const double speed = c.speed;
        flight.steps_of = [speed, start](std::int32_t tick, std::vector<SoundStep>& steps) {
            SoundStep step = still_step(static_cast<float>(start + speed * tick), 10.0f, 0.0f);
            step.velocity = {static_cast<float>(speed), 0.0f, 0.0f};
            step.speed = speed;
            steps.push_back(step);
        };
        const std::vector<std::int16_t> frames = render_flight(flight);
        // The frame at which the sound made at x arrives at the eye.
        const auto arrival = [&](double x) {
            // Adds the step at which the model is at x, one step because a step's sound starts
            // after its tick, and the travel time. At speed 1 and x = -400 that is 100 + 1 + about
            // 39, or some 140 steps of 1440 frames.
            const double step = (x - start) / c.speed;
            return static_cast<std::size_t>((step + 1.0 + std::sqrt(x * x + 100.0) / speed_of_sound) * frames_per_step);
        };
        // About 45 steps long. Both windows stay far from the closest point, where nearly the
        // whole speed lies along the line to the eye.
        const std::size_t span = 65536;
        const double approaching = dominant_frequency(frames, Channel::both, arrival(-400.0), span);
        const double receding = dominant_frequency(frames, Channel::both, arrival(150.0), span);
        const double v = c.speed / speed_of_sound;
        // Approaching raises the note by 1 / (1 - v) and receding lowers it by 1 / (1 + v), so the
        // engine's own pitch cancels out of the ratio. At speed 1, with sound covering about 10.2
        // units a step, the ratio is near 1.22.
        EXPECT_NEAR(approaching / receding, (1.0 + v) / (1.0 - v), 0.01);
        EXPECT_NEAR(approaching, engine_frequency(0.5, c.speed) / (1.0 - v), 0.01 * approaching);
    }
}

TEST(SoundSynthTest, TheLoudnessFallsWithTheDistanceBeyondTheNearLimit) {
    struct Case {
        const char* name;
        float distance;
        double expected_relative;  // to the loudness at 10 units
    };
    // The loudness goes as one over the distance but stops growing at 5 units, so 2 and 5 are both
    // twice as loud as 10, and 300 gives 10 / 300.
    const Case cases[] = {
        {"within the near limit", 2.0f, 2.0},
        {"at the near limit", 5.0f, 2.0},
        {"10", 10.0f, 1.0},
        {"20", 20.0f, 0.5},
        {"80", 80.0f, 0.125},
        {"300", 300.0f, 1.0 / 30.0},
    };
    const auto loudness = [](float distance) {
        // Sound from 300 units needs about 30 steps, or some 44,000 frames, and the measured
        // second starts at 60,000. The 80 ticks give 115,200 frames, enough for it.
        const std::vector<std::int16_t> frames = render_flight(still_flight(still_step(0.0f, distance, 0.0f), 80));
        // A second, after the farthest's sound has arrived.
        return channel_rms(frames, Channel::both, 60000, 48000);
    };
    const double reference = loudness(10.0f);
    // Makes sure that the ratios below are taken from a real signal and not from rounding noise.
    EXPECT_GT(reference, 1000.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed 0.002 matters for the faint cases: at 300 units one percent of the expected
        // value is just 0.0003, less than the rounding to whole samples may cost.
        EXPECT_NEAR(loudness(c.distance) / reference, c.expected_relative, 0.01 * c.expected_relative + 0.002);
    }
}

TEST(SoundSynthTest, TheBalanceFollowsTheBearing) {
    struct Case {
        const char* name;
        float x, y;
    };
    const Case cases[] = {
        {"far left", -30.0f, 0.0f}, {"left ahead", -20.0f, 20.0f}, {"ahead", 0.0f, 20.0f},
        {"right ahead", 20.0f, 20.0f}, {"far right", 30.0f, 0.0f}, {"behind, a little right", 5.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int16_t> frames = render_flight(still_flight(still_step(c.x, c.y, 0.0f), 40));
        // The bearing runs from -1 at the far left to 1 at the far right and is mapped to an angle
        // from 0 to 90 degrees, with the cosine as the left gain and the sine as the right.
        // Straight ahead is 45 degrees and balance 0; left ahead is about 13 degrees and -0.62.
        // The sign of y drops out, so a model behind is placed like one in front.
        const double bearing = c.x / std::sqrt(c.x * c.x + c.y * c.y);
        const double angle = (bearing + 1.0) * 3.14159265358979323846 / 4.0;
        const double expected = (std::sin(angle) - std::cos(angle)) / (std::sin(angle) + std::cos(angle));
        EXPECT_NEAR(balance(frames, 10000, 40000), expected, 0.01);
    }

    // A model passing the eye from left to right while the view stays still is heard moving so.
    Flight pass;
    pass.ticks = 200;
    pass.steps_of = [](std::int32_t tick, std::vector<SoundStep>& steps) {
        SoundStep step = still_step(static_cast<float>(-40.0 + 0.4 * tick), 15.0f, 0.0f);
        step.velocity = {0.4f, 0.0f, 0.0f};
        steps.push_back(step);
    };
    pass.settings = settings_of(true, false, false);
    const std::vector<std::int16_t> frames = render_flight(pass);
    double previous = -1.0;
    // The windows start 34,000 frames apart and the last ends at 262,000, inside the 288,000
    // frames of the pass. Each must lie clearly further right than the one before.
    for (std::size_t window = 0; window < 8; ++window) {
        const double now = balance(frames, 4000 + window * 34000, 20000);
        EXPECT_GT(now, previous + 0.02) << window;
        previous = now;
    }
    EXPECT_LT(balance(frames, 4000, 20000), -0.5);
    EXPECT_GT(previous, 0.5);
}

TEST(SoundSynthTest, AGlidersVariometerBeepsFasterAndHigherAsItClimbsAndDronesAsItSinks) {
    struct Case {
        const char* name;
        double climb;
    };
    const Case cases[] = {{"level", 0.0}, {"a slow climb", 0.01}, {"a strong climb", 0.05}, {"sinking", -0.04}};
    const std::size_t block = 240;  // 5 ms
    // The flight gets ten ticks more than these seconds, 143 in all or 205,920 frames, because the
    // beeps are counted up to frame 196,800.
    const std::size_t seconds = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundStep step = still_step(20.0f, 20.0f, 10.0f);
        step.thrust_coef = 0.0;
        step.throttle = 1.0;
        step.speed = 0.1;
        step.velocity = {0.1f, 0.0f, static_cast<float>(c.climb)};
        step.airborne = 1;
        // The variometer alone: a glider has no engine note, even at full throttle.
        const std::vector<std::int16_t> frames =
            render_flight(still_flight(step, static_cast<std::int32_t>(seconds * 1000 / 30 + 10), settings_of(true, false, true)));
        const VarioTone tone = vario_tone(c.climb);
        // A tone of 0 Hz means that the variometer has nothing to say, and then the samples must
        // be exactly zero.
        if (tone.hz == 0.0) {
            EXPECT_TRUE(silent(frames));
            continue;
        }
        EXPECT_NEAR(dominant_frequency(frames, Channel::both, 4800, 131072), tone.hz, 0.01 * tone.hz);
        // Beeps: the blocks loud and quiet, counted by the starts of the loud ones.
        std::size_t beeps = 0;
        std::size_t quiet_blocks = 0;
        // Starts as loud so that a beep already sounding at the first block is not counted as a
        // new one.
        bool loud = true;
        for (std::size_t first = 4800; first + block <= 4800 + seconds * 48000; first += block) {
            const bool now = channel_rms(frames, Channel::left, first, block) > 300.0;
            beeps += now && !loud ? 1 : 0;
            quiet_blocks += now ? 0 : 1;
            loud = now;
        }
        // A tone without beeps is the sinking drone: it has no gaps and lies below half of
        // vario_climb_hz.
        if (tone.beeps_hz == 0.0) {
            EXPECT_EQ(quiet_blocks, 0u);
            EXPECT_LT(tone.hz, vario_climb_hz / 2);
        } else {
            // The window may cut off a beep at either end, hence the slack of one and a half.
            EXPECT_NEAR(static_cast<double>(beeps), tone.beeps_hz * seconds, 1.5);
        }
    }
    EXPECT_GT(vario_tone(0.05).hz, vario_tone(0.01).hz);
    EXPECT_GT(vario_tone(0.05).beeps_hz, vario_tone(0.01).beeps_hz);
}

TEST(SoundSynthTest, AnEngineIsHeardOnlyWhereThereIsOneRunning) {
    struct Case {
        const char* name;
        double thrust_coef, throttle;
        bool crashes;
        bool heard;
    };
    const Case cases[] = {
        {"a glider without a motor at full throttle", 0.0, 1.0, false, false},
        {"a glider's small motor, stopped", 0.0015, 0.0, false, false},
        {"a glider's small motor, running", 0.0015, 0.5, false, true},
        {"a powered plane at idle", 0.0035, 0.0, false, true},
        {"a powered plane, crashed", 0.0035, 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundStep step = still_step(10.0f, 10.0f, 0.0f);
        step.thrust_coef = c.thrust_coef;
        step.throttle = c.throttle;
        // 250 ticks last 7.5 seconds. The crash comes at tick 10, after 0.3 seconds, and the check
        // starts at 6 seconds, which leaves the noise 5.7 seconds to fade and 1.5 seconds to
        // listen to.
        Flight flight = still_flight(step, 250);
        const bool crashes = c.crashes;
        flight.steps_of = [step, crashes](std::int32_t tick, std::vector<SoundStep>& steps) {
            SoundStep now = step;
            now.crashed = crashes && tick >= 10 ? 1 : 0;
            steps.push_back(now);
        };
        const std::vector<std::int16_t> frames = render_flight(flight);
        // After the crash's own noise has died away.
        EXPECT_EQ(silent(frames, 6 * 48000), !c.heard);
    }
}

TEST(SoundSynthTest, TheVolumeAndTheSwitchesTakeExactlyTheirVoices) {
    // A motor glider climbing fast: engine, airflow and variometer all sound.
    SoundStep step = still_step(10.0f, 10.0f, 0.0f);
    step.thrust_coef = 0.0015;
    step.throttle = 0.6;
    step.speed = 0.4;
    step.velocity = {0.4f, 0.0f, 0.03f};
    const auto frames_with = [&step](const SoundSettings& settings) {
        return render_flight(still_flight(step, 80, settings));
    };
    const std::vector<std::int16_t> all = frames_with(settings_of(true, true, true));
    const std::vector<std::int16_t> engine = frames_with(settings_of(true, false, false));
    const std::vector<std::int16_t> air = frames_with(settings_of(false, true, false));
    const std::vector<std::int16_t> vario = frames_with(settings_of(false, false, true));
    EXPECT_TRUE(silent(frames_with(settings_of(false, false, false))));
    EXPECT_TRUE(silent(frames_with(settings_of(true, true, true, 0))));
    // Without this, a voice that made no sound would still pass the sum below.
    for (const auto* alone : {&engine, &air, &vario}) {
        EXPECT_GT(channel_rms(*alone, Channel::both, 4800, 96000), 200.0);
    }
    // The voices add up: each switch takes its voice and nothing else, to the rounding of each.
    int worst = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Four results are rounded separately, each off by up to half a unit, so the difference
        // can reach 2 from rounding alone; 3 leaves a little room.
        worst = std::max(worst, std::abs(all[i] - engine[i] - air[i] - vario[i]));
    }
    EXPECT_LE(worst, 3);
    // The volume scales everything.
    const std::vector<std::int16_t> half = frames_with(settings_of(true, true, true, 40));
    worst = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Doubling the samples at volume 40 doubles their rounding error too: 0.5 + 2 * 0.5 = 1.5,
        // hence the limit of 2.
        worst = std::max(worst, std::abs(all[i] - 2 * half[i]));
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(channel_rms(all, Channel::both, 4800, 96000), 1000.0);

    // New settings take effect from the next tick's first frame, and the frames before are as
    // they were.
    Flight silenced = still_flight(step, 80, settings_of(true, true, true));
    silenced.silenced_from_tick = 50;
    const std::vector<std::int16_t> frames = render_flight(silenced);
    // Tick 50 starts at frame 72,000. Up to there the flight must equal the undisturbed one sample
    // for sample, and from there on it must be silent at once, with no fade.
    const std::size_t from = 50 * 1440;
    EXPECT_TRUE(std::equal(frames.begin(), frames.begin() + 2 * from, all.begin()));
    EXPECT_TRUE(silent(frames, from));
}

TEST(SoundSynthTest, SoundTakesItsTimeToReachTheEyeAndANewFlightStartsAfresh) {
    const float distance = 102.0f;  // ten steps of sound
    SoundStep step = still_step(0.0f, distance, 0.0f);
    step.throttle = 1.0;
    Flight flight = still_flight(step, 60);
    flight.steps_of = [step](std::int32_t tick, std::vector<SoundStep>& steps) {
        SoundStep now = step;
        // The change of launch number is what tells the synthesiser that a new flight has begun,
        // as the position stays the same.
        now.launches = tick < 30 ? 1 : 2;
        steps.push_back(now);
    };
    const std::vector<std::int16_t> frames = render_flight(flight);
    // The first step's sound arrives ten steps after it was made, which is after its tick.
    const std::size_t first = static_cast<std::size_t>(11.0 * frames_per_step);
    EXPECT_TRUE(silent(frames, 0, first));
    EXPECT_GT(channel_rms(frames, Channel::both, first + 100, 1000), 50.0);
    // The new flight from tick 30: silent until its own first sound arrives.
    const std::size_t relaunch = static_cast<std::size_t>(30.0 * frames_per_step);
    // Sound of the first flight still on its way must be dropped, or it would be heard during
    // these 15,840 frames.
    EXPECT_TRUE(silent(frames, relaunch, first));
    EXPECT_GT(channel_rms(frames, Channel::both, relaunch + first + 100, 1000), 50.0);

    // Sound from farther than the history reaches: the oldest step heard is held.
    // At 4900 steps of sound it is faint: full throttle and a fast airflow at full volume.
    SoundStep far = still_step(0.0f, 50000.0f, 0.0f);
    far.throttle = 1.0;
    far.speed = 0.8;
    Flight far_flight = still_flight(far, 4800, settings_of(true, true, false, 100));
    // Ticks of 1 ms make 4800 steps cheap to render, at 48 frames each. The true delay of about
    // 4900 steps is longer than the flight, so sound in the last 100 ticks shows that the delay
    // was cut to the oldest step kept. The first 4000 ticks must stay silent.
    far_flight.frame_period_ms = 1;
    const std::vector<std::int16_t> far_frames = render_flight(far_flight);
    EXPECT_TRUE(silent(far_frames, 0, 4000 * 48));
    EXPECT_FALSE(silent(far_frames, 4700 * 48, 100 * 48));
}

}  // namespace
}  // namespace avilo
