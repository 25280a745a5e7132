#include "game/frame_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "controls/control_mapping.h"
#include "controls/key_commands.h"
#include "game/application.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"
#include "sim/flight_step.h"
#include "sim/vector_helpers.h"
#include "test_support/flight_text.h"
#include "test_support/game_doubles.h"
#include "test_support/recording_surface.h"
#include "view/drawing_surface.h"
#include "view/frame_renderer.h"
#include "view/instrument_texts.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo {
namespace {

// The projected scene's screen points, horizon row and painter's flags, and the markers' points.
std::string scene_text() {
    // Everything goes into one string of numbers, each followed by a space, so two scenes can be
    // compared with a single equality and a failure prints both in full. The order of the fields
    // is part of the comparison, and the flags are written as numbers.
    std::string text;
    const auto add = [&text](std::int32_t value) { text += std::to_string(value) + " "; };
    for (const ScreenPoint& p : scene_view.vertex_screen) {
        add(p.x);
        add(p.y);
    }
    for (const ScreenPoint& p : scene_view.shadow_screen) {
        add(p.x);
        add(p.y);
    }
    for (const AirfieldMarker& marker : airfield_markers) {
        add(marker.screen.x);
        add(marker.screen.y);
    }
    add(scene_view.horizon_row);
    add(scene_view.nose_far);
    add(scene_view.underside_seen);
    return text;
}

// What an observer of a step sees: the state and the scene projected from it.
std::string step_text(std::uint32_t step) {
    return std::to_string(step) + ": " + testing::flight_text() + " | " + scene_text();
}

// The default aircraft, loaded with the surface created and launched, as start-up leaves it.
void ready_default_aircraft() {
    // The name matches no file, so the set-up falls back on the built-in aircraft and the tests do
    // not depend on a plane file. The launch comes last, once the aircraft and the surface exist.
    set_up_aircraft("no such plane file");
    create_surface();
    launch_aircraft();
}

// Fixture for the tests that drive ticks by hand. The platform services hold plain pointers to its
// doubles, which is why these are members that live as long as the test, not locals of
// start_flying().
class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override { start_flying(); }

    // A powered aircraft at full throttle on its runway, so every step moves it.
    void start_flying() {
        // The reset has to come first, since the services, the aircraft and the throttle are set
        // on top of it. Tests call start_flying() again in mid-test to return to exactly this
        // state.
        testing::reset_program_state();
        platform::services().question = &question_;
        platform::services().surface = &surface_;
        ready_default_aircraft();
        flight_state.throttle = 1.0;
        // Creating the surface may already have been recorded; clearing the list here leaves only
        // the calls made by the ticks under test.
        surface_.calls.clear();
    }

    testing::AnsweringQuestion question_;
    testing::RecordingSurface surface_;
};

// Performs the tick's work by hand to get the expected results, then runs frame_tick() from the
// same start twice, without and with an observer. The observer must change nothing: both runs have
// to end in the hand-made state.
TEST_F(FrameClockTest, TickPollsAndFormatsTheTextsThenStepsAndProjectsThenRendersOnce) {
    struct Case {
        const char* name;
        std::uint32_t step_count;
    };
    const Case cases[] = {{"no step", 0}, {"one step", 1}, {"three steps", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_flying();
        const std::string before = testing::flight_text();
        // The controls are polled and the texts formatted once, ahead of the steps. With three
        // steps the speed and altitude texts therefore show the state before step 1, not the one
        // after step 3, and swapping this order would change the expected texts.
        poll_controls();
        format_instrument_texts();
        std::vector<std::string> expected_steps;
        for (std::uint32_t i = 0; i < c.step_count; ++i) {
            flight_step();
            project_scene();
            // Steps are numbered from 1, so the loop index 0 is recorded as step 1.
            expected_steps.push_back(step_text(i + 1));
        }
        render_frame();
        // The results are copied into strings and a vector because start_flying() and the next
        // ticks overwrite the shared records they come from.
        const std::string expected_state = testing::flight_text();
        const std::string expected_speed = instrument_texts.speed_text;
        const std::string expected_altitude = instrument_texts.altitude_text;
        const std::vector<std::string> expected_calls = surface_.calls;

        start_flying();
        frame_tick(c.step_count);
        EXPECT_EQ(testing::flight_text(), expected_state);

        // An observer sees every step's number, the state it left and that state's projection,
        // before the render.
        start_flying();
        // The observer is a plain function pointer, so its lambda cannot capture anything; what it
        // needs travels through the context pointer as this struct. The struct must outlive the
        // call to frame_tick().
        struct Seen {
            std::vector<std::string> steps;
            const std::vector<std::string>* calls;
            bool rendered;
        } seen{{}, &surface_.calls, false};
        frame_tick(c.step_count, [](std::uint32_t step, void* context) {
            auto& s = *static_cast<Seen*>(context);
            s.steps.push_back(step_text(step));
            // Once set, the flag stays set. It turns true if a page flip is already the latest
            // call when a step is observed, which would mean that the picture was shown before the
            // steps were done.
            s.rendered = s.rendered || (!s.calls->empty() && s.calls->back() == "flip_page");
        }, &seen);
        EXPECT_EQ(seen.steps, expected_steps);
        EXPECT_FALSE(seen.rendered);
        EXPECT_EQ(testing::flight_text(), expected_state);
        EXPECT_EQ(std::string(instrument_texts.speed_text), expected_speed);
        EXPECT_EQ(std::string(instrument_texts.altitude_text), expected_altitude);
        EXPECT_EQ(surface_.calls, expected_calls);
        ASSERT_FALSE(surface_.calls.empty());
        EXPECT_EQ(surface_.calls.back(), "flip_page");
        // Without steps a tick still draws but leaves the flight alone. In the other cases the
        // state must differ from the start, or the equalities above would also hold for a tick
        // that moved nothing.
        if (c.step_count == 0) {
            EXPECT_EQ(testing::flight_text(), before);
        } else {
            EXPECT_NE(testing::flight_text(), before);
        }
    }
}

TEST_F(FrameClockTest, ThreeStepsAreNeitherTwoNorFour) {
    // Guards the comparison above: a step count off by one gives another state.
    std::vector<std::string> states;
    // Each count starts from the same fresh flight, so the states can differ only through the
    // number of steps: 2 against 3, then 3 against 4.
    for (const std::uint32_t count : {2u, 3u, 4u}) {
        start_flying();
        frame_tick(count);
        states.push_back(testing::flight_text());
    }
    EXPECT_NE(states[0], states[1]);
    EXPECT_NE(states[1], states[2]);
}

// Covers the limits of the two arguments. A negative step count becomes 0, so -5 is passed on as
// "set_event 30 0", while a period of 0 or less asks for no timer and leaves both the id and the
// published period at 0.
TEST_F(FrameClockTest, StartHandsPeriodAndStepCountToTheTimer) {
    struct Case {
        const char* name;
        std::int32_t period_ms;
        std::int32_t step_count;
        const char* expected_call;  // nullptr: no timer asked for
        // The logging timer hands out the id 7; 0 stands for no running timer.
        std::uint32_t expected_id;
        std::int32_t published_period_ms;
    };
    const Case cases[] = {
        {"defaults", 30, 1, "set_event 30 1", 7, 30},
        {"no steps", 30, 0, "set_event 30 0", 7, 30},
        {"negative steps run none", 30, -5, "set_event 30 0", 7, 30},
        {"smallest step count", 30, INT32_MIN, "set_event 30 0", 7, 30},
        {"large step count", 1, INT32_MAX, "set_event 1 2147483647", 7, 1},
        {"period 0", 0, 1, nullptr, 0, 0},
        {"negative period", -10, 1, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        // A left-over id that no case expects. In the cases without a timer it shows that the
        // start itself writes 0 and does not merely leave the field alone.
        frame_clock.frame_timer_id = 99;
        std::vector<std::string> log;
        testing::LoggingTimer timer(log);
        platform::services().timer = &timer;
        start_frame_clock(c.period_ms, c.step_count);
        EXPECT_EQ(frame_clock.frame_timer_id, c.expected_id);
        EXPECT_EQ(log, c.expected_call != nullptr ? std::vector<std::string>{c.expected_call}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(frame_clock.facts.period_ms.load(), c.published_period_ms);
        // Stopping must put the published period back to 0, also when the start was refused and
        // there is no timer to end.
        stop_frame_clock();
        EXPECT_EQ(frame_clock.facts.period_ms.load(), 0);
    }
}

// The status bar reads what the ticks publish: every tick the crash and the joystick switch,
// only the timer's ticks their duration.
TEST_F(FrameClockTest, TicksPublishTheCrashTheJoystickAndTheTimersTheirDuration) {
    struct Case {
        const char* name;
        bool crashed;
        bool joystick_on;
        bool fired_by_the_timer;
    };
    const Case cases[] = {
        {"flying on the keys, by the timer", false, false, true},
        {"crashed with the joystick on, by the timer", true, true, true},
        {"crashed, by the tool", true, false, false},
        {"the joystick on, by the tool", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_flying();
        flight_state.crashed = c.crashed ? 1 : 0;
        aircraft_params.joystick_enabled = c.joystick_on ? 1 : 0;
        // The facts are preset to the opposite of what the tick should publish, so a tick that
        // forgets one is caught. The duration is preset to -1, which no measured time can be.
        frame_clock.facts.crashed.store(!c.crashed);
        frame_clock.facts.joystick_on.store(!c.joystick_on);
        frame_clock.facts.tick_micros.store(-1);
        if (c.fired_by_the_timer) {
            // The third argument is the timer's user value, the same place that the tests below
            // fill with timer.user.
            frame_timer_proc(7, 0, 1, 0, 0);
        } else {
            frame_tick(1);
        }
        EXPECT_EQ(frame_clock.facts.crashed.load(), c.crashed);
        EXPECT_EQ(frame_clock.facts.joystick_on.load(), c.joystick_on);
        if (c.fired_by_the_timer) {
            // A fast tick may last less than a microsecond and be published as 0, so the test asks
            // only for a value that is not negative.
            EXPECT_GE(frame_clock.facts.tick_micros.load(), 0);
        } else {
            EXPECT_EQ(frame_clock.facts.tick_micros.load(), -1);
        }
    }
}

// The clock is started with 0 steps: a tick then moves nothing but still draws, so the surface's
// calls alone tell whether a firing ran a tick.
TEST_F(FrameClockTest, FiringsRunNoTickWhilePausedOrOnceStopped) {
    std::vector<std::string> log;
    testing::LoggingTimer timer(log);
    platform::services().timer = &timer;
    start_frame_clock(30, 0);
    ASSERT_NE(timer.proc, nullptr);
    // Plays one firing of the timer on the test's own thread, with the callback and user value
    // that the start handed over.
    const auto fire = [&timer] { timer.proc(7, 0, timer.user, 0, 0); };

    fire();
    EXPECT_EQ(surface_.calls.back(), "flip_page");
    surface_.calls.clear();
    frame_clock.frame_paused.store(1);
    fire();
    EXPECT_TRUE(surface_.calls.empty());
    frame_clock.frame_paused.store(0);
    fire();
    EXPECT_FALSE(surface_.calls.empty());
    surface_.calls.clear();

    // The stop leaves the pause flag at 1, yet clearing that flag afterwards does not bring ticks
    // back. A firing that arrives late is therefore held off by more than the pause.
    stop_frame_clock();
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    EXPECT_EQ(log.back(), "kill_event 7");
    frame_clock.frame_paused.store(0);  // even a resume after the stop starts no tick
    fire();
    EXPECT_TRUE(surface_.calls.empty());
}

// The hold and the pause are separate flags, and a tick needs both at 0. Starting the clock clears
// the pause but keeps the hold, so a held flight stays held until the flag itself is cleared.
TEST_F(FrameClockTest, AHoldRunsNoTickApartFromTheMinimiseAndOutlastsAStartOfTheClock) {
    std::vector<std::string> log;
    testing::LoggingTimer timer(log);
    platform::services().timer = &timer;
    start_frame_clock(30, 0);
    // Clears the recorded calls, fires once and reports whether anything was drawn, so earlier
    // ticks cannot influence the answer.
    const auto ticks = [&timer, this] {
        surface_.calls.clear();
        timer.proc(7, 0, timer.user, 0, 0);
        return !surface_.calls.empty();
    };

    frame_clock.frame_held.store(1);
    EXPECT_FALSE(ticks());
    frame_clock.frame_paused.store(1);  // minimised while held
    frame_clock.frame_paused.store(0);  // and restored: the hold goes on
    EXPECT_FALSE(ticks());
    stop_frame_clock();
    start_frame_clock(30, 0);  // another plane or a replay starts the clock anew
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    EXPECT_FALSE(ticks());
    frame_clock.frame_held.store(0);
    EXPECT_TRUE(ticks());
    stop_frame_clock();
}

// A stop must not be final. The next start has to clear both the pause and the stopping flag and
// store the new timer id, whether or not the clock was already paused when it was stopped.
TEST_F(FrameClockTest, AClockStartedAgainAfterAStopTicksAgain) {
    struct Case {
        const char* name;
        bool minimised_before_stop;
    };
    const Case cases[] = {{"stopped while running", false}, {"stopped while minimised", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_flying();
        std::vector<std::string> log;
        testing::LoggingTimer timer(log);
        platform::services().timer = &timer;
        const auto fire = [&timer] { timer.proc(7, 0, timer.user, 0, 0); };

        start_frame_clock(30, 1);
        if (c.minimised_before_stop) {
            frame_clock.frame_paused.store(1);
        }
        stop_frame_clock();
        // This firing comes between the stop and the new start and must draw nothing. The list is
        // still empty from start_flying(), as no firing came before it.
        fire();
        EXPECT_TRUE(surface_.calls.empty());

        start_frame_clock(30, 1);
        EXPECT_EQ(frame_clock.frame_paused.load(), 0);
        EXPECT_FALSE(frame_clock.frame_clock_stopping);
        EXPECT_EQ(frame_clock.frame_timer_id, 7u);
        fire();
        ASSERT_FALSE(surface_.calls.empty());
        EXPECT_EQ(surface_.calls.back(), "flip_page");
        // One kill between two sets: the first timer is ended before the second is asked for, and
        // the start adds no kill of its own.
        EXPECT_EQ(log, (std::vector<std::string>{"set_event 30 1", "kill_event 7", "set_event 30 1"}));
        // The timer and its log are locals of the loop body, so the clock is stopped while they
        // still exist.
        stop_frame_clock();
    }
}

// Atomic members cannot be copied by a generated assignment, so the record has to copy them one by
// one. Each field gets a value other than its default here, which exposes one that the assignment
// leaves out. A field added to the record needs a line in this test too.
TEST_F(FrameClockTest, AssigningTheRecordTakesEveryFlag) {
    FrameClock stopped;
    stopped.frame_paused.store(1);
    stopped.frame_held.store(1);
    stopped.frame_timer_id = 5;
    stopped.frame_clock_stopping = true;
    stopped.frame_stop_requested.store(true);
    stopped.facts.crashed.store(true);
    stopped.facts.airborne.store(true);
    stopped.facts.launches.store(3);
    stopped.facts.joystick_on.store(true);
    stopped.facts.period_ms.store(30);
    stopped.facts.tick_micros.store(45'000);
    frame_clock = stopped;
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    EXPECT_EQ(frame_clock.frame_timer_id, 5u);
    EXPECT_TRUE(frame_clock.frame_clock_stopping);
    EXPECT_TRUE(frame_clock.frame_stop_requested.load());
    EXPECT_TRUE(frame_clock.facts.crashed.load());
    EXPECT_TRUE(frame_clock.facts.airborne.load());
    EXPECT_EQ(frame_clock.facts.launches.load(), 3u);
    EXPECT_TRUE(frame_clock.facts.joystick_on.load());
    EXPECT_EQ(frame_clock.facts.period_ms.load(), 30);
    EXPECT_EQ(frame_clock.facts.tick_micros.load(), 45'000);

    // The other direction: assigning a fresh record must also carry zeros and false over values
    // that are set.
    frame_clock = FrameClock{};
    EXPECT_EQ(frame_clock.frame_paused.load(), 0);
    EXPECT_EQ(frame_clock.frame_timer_id, 0u);
    EXPECT_FALSE(frame_clock.frame_clock_stopping);
    EXPECT_FALSE(frame_clock.frame_stop_requested.load());
    EXPECT_FALSE(frame_clock.facts.crashed.load());
    EXPECT_FALSE(frame_clock.facts.airborne.load());
    EXPECT_EQ(frame_clock.facts.launches.load(), 0u);
    EXPECT_EQ(frame_clock.facts.tick_micros.load(), 0);
}

// Fixture for the tests with a real timer thread. Ticks run beside the test here, so it reads the
// surface's atomic counters instead of a list of calls.
class FrameClockThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().timer = &timer_;
        platform::services().surface = &surface_;
        ready_default_aircraft();
    }
    // A failed ASSERT leaves the test body early, possibly with the clock still running. Stopping
    // it here ends the ticks before the members they use are destroyed.
    void TearDown() override { stop_frame_clock(); }

    testing::CountingSurface surface_;
    platform::ThreadTimer timer_;  // declared after the surface, so it stops before the surface goes
    testing::Watchdog watchdog_{std::chrono::seconds(120)};
};

TEST_F(FrameClockThreadTest, RealTimerTicksUntilStopped) {
    start_frame_clock(1, 1);
    ASSERT_NE(frame_clock.frame_timer_id, 0u);
    // Two flips, not one, show that the timer repeats.
    ASSERT_TRUE(surface_.wait_for_flips(2));
    stop_frame_clock();
    const int flips_at_stop = surface_.flips.load();
    // Twenty milliseconds are about twenty periods of this 1 ms timer, time enough for a tick that
    // survived the stop to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(surface_.flips.load(), flips_at_stop);
}

TEST_F(FrameClockThreadTest, RealTimerTicksAgainWhenStartedAfterAStop) {
    start_frame_clock(1, 1);
    ASSERT_TRUE(surface_.wait_for_flips(2));
    stop_frame_clock();
    const int flips_at_stop = surface_.flips.load();

    start_frame_clock(1, 1);
    ASSERT_NE(frame_clock.frame_timer_id, 0u);
    // The count runs on across the restart, so the target is relative: with 5 flips at the stop,
    // the test waits for 7.
    EXPECT_TRUE(surface_.wait_for_flips(flips_at_stop + 2));
}

TEST_F(FrameClockThreadTest, StopWaitsForTheRunningTickAndNoneFollows) {
    std::latch entered(1);
    std::latch release(1);
    // Set up before the clock starts, so that the first tick is the one held. It signals entered
    // from inside the tick and then waits for release.
    surface_.hold_next_tick(entered, release);
    start_frame_clock(1, 1);
    entered.wait();

    // Read while the other thread may be writing it, hence atomic. The plain bool below is read
    // only after the join, which orders the two accesses.
    std::atomic<bool> stop_returned{false};
    bool held_tick_done_at_stop = false;
    std::thread window_thread([&] {
        stop_frame_clock();
        // Taken right after the stop returns, so it tells whether the held tick had finished by
        // then and not merely by the end of the test.
        held_tick_done_at_stop = surface_.held_tick_flipped.load();
        stop_returned.store(true);
    });
    // Gives a stop that fails to wait the time to return. A slow machine cannot make the check
    // below fail wrongly, because the tick stays held until release is counted down.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stop_returned.load());
    // This must come before the join: the stop waits for the tick and the tick waits for this
    // latch.
    release.count_down();
    window_thread.join();
    EXPECT_TRUE(held_tick_done_at_stop);

    const int flips_at_stop = surface_.flips.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(surface_.flips.load(), flips_at_stop);
}

// A tick of two thousand million steps runs for over half an hour: the stop ends it after the
// step it is in, renders nothing of it, and returns at once.
TEST_F(FrameClockThreadTest, StopInterruptsALongTickBetweenItsSteps) {
    std::latch stepping(1);
    std::thread timer_thread([&stepping] {
        const TickLock lock;  // as a firing of the timer holds it
        frame_tick(2'000'000'000u, [](std::uint32_t step, void* latch) {
            // The latch starts at 1 and must not be counted below zero, so only the first step
            // touches it.
            if (step == 1) {
                static_cast<std::latch*>(latch)->count_down();
            }
        }, &stepping);
    });
    stepping.wait();
    const auto asked = std::chrono::steady_clock::now();
    stop_frame_clock();
    const auto waited = std::chrono::steady_clock::now() - asked;
    // The flips are checked after the join, when the interrupted tick has returned and can no
    // longer draw.
    timer_thread.join();
    EXPECT_LT(waited, std::chrono::seconds(1));  // a bound for loaded test machines; it takes microseconds
    EXPECT_EQ(surface_.flips.load(), 0);
}

// The model's drawn size: the larger side of the box around its projected vertices.
std::int32_t drawn_size() {
    // The box starts at the first vertex, so it does not wrongly include the screen's origin. With
    // x from 10 to 74 and y from 20 to 40 the result is the larger of 64 and 20, that is 64.
    std::int32_t left = scene_view.vertex_screen[0].x;
    std::int32_t right = left;
    std::int32_t top = scene_view.vertex_screen[0].y;
    std::int32_t bottom = top;
    for (const ScreenPoint& p : scene_view.vertex_screen) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return std::max(right - left, bottom - top);
}

// A take-off at full throttle and a straight climb away from the eye, as the trainer's circuit
// script begins.
struct Elevator {
    int tick;
    double elevator;
};
constexpr Elevator climb_away[] = {{40, -1.0},   {80, -0.52},  {100, -0.54}, {120, -0.42},
                                   {140, -0.39}, {160, -0.35}, {180, -0.32}, {200, -0.3}};

// The trainer climbs away from the eye. Without the automatic zoom the model
// shrinks to a dash; with it, it keeps a readable size however far it flies, the zoom keys still
// zoom on top of it, and the flight itself is the very same.
TEST_F(FrameClockTest, TheAutoZoomKeepsTheModelReadableAsItFliesAway) {
    struct Case {
        const char* name;
        bool auto_zoom;
        const char* zoom_keys;  // typed before the first tick
        std::int32_t least_far;  // the smallest drawn size from tick 600 on is at least this
        std::int32_t most_far;   // and at most this
    };
    // The bands of the three zoomed cases do not overlap: 50 to 57, 60 to 68 and 74 to 82. A zoom
    // key that did nothing would therefore fail its case.
    const Case cases[] = {
        {"no automatic zoom: a dash", false, "", 0, 4},
        {"automatic zoom: about a tenth of the picture's width", true, "", 60, 68},
        {"automatic zoom and two presses of +", true, "++", 74, 82},
        {"automatic zoom and two presses of -", true, "--", 50, 57},
    };
    std::string plain_flight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_flying();
        if (c.auto_zoom) {
            switch_auto_zoom_flight();
        }
        for (const char* key = c.zoom_keys; *key != 0; ++key) {
            key_command(*key);
        }
        std::int32_t smallest = 1 << 30;
        std::int32_t largest = 0;
        double farthest = 0.0;
        for (int tick = 1; tick <= 1200; ++tick) {
            for (const Elevator& e : climb_away) {
                // The elevator is set before the tick, so the step of that same tick already flies
                // with it.
                if (e.tick == tick) {
                    flight_state.elevator = e.elevator;
                }
            }
            frame_tick(1);
            // The first 599 ticks, with the take-off and the early climb, are left out. From then
            // on the smallest and the largest size are kept, so one tick outside the band fails
            // the case.
            if (tick >= 600) {
                smallest = std::min(smallest, drawn_size());
                largest = std::max(largest, drawn_size());
                farthest = std::max(farthest, static_cast<double>(vector_length(flight_state.position)));
            }
        }
        EXPECT_EQ(flight_state.crashed, 0);
        // Makes sure that the aircraft really got far away; close to the eye, the model could be
        // readable without any zoom.
        EXPECT_GT(farthest, 300.0);
        EXPECT_GE(smallest, c.least_far) << smallest << " " << largest << " " << farthest;
        EXPECT_LE(largest, c.most_far) << smallest << " " << largest << " " << farthest;
        // The zoom changes the picture and not the flight.
        const Vector3 p = flight_state.position;
        const std::string position = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
        // The first case, flown without the zoom, stores its final position and the later ones
        // must match it. The positions are compared as text with six decimals.
        if (plain_flight.empty()) {
            plain_flight = position;
        }
        EXPECT_EQ(position, plain_flight);
    }
}

}  // namespace
}  // namespace avilo
