/*
 * Checks the functions that turn the flight's state into the short texts of the window's bar,
 * without opening a window. Nearly every test is a table: a row holds the arguments and the exact
 * text expected, and a loop calls the function once per row. An empty expected text means that
 * there is nothing to say. The functions take what they need as arguments, except for the plane's
 * name, which also depends on the program-wide plane_file_open_error, so that test resets the
 * program's state before and after itself.
 */
#include "window/status_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "aircraft/plane_file.h"
#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

// Called without the airborne argument, flight_status_text gives an empty text for an undisturbed
// flight; with it, the same flight is named as on the runway or airborne.
TEST(StatusTextsTest, FlightStatusNamesTheStrongestState) {
    struct Case {
        const char* name;
        bool crashed;
        bool paused;
        bool stopped;
        const char* expected;
    };
    // The row with both crashed and paused set fixes the order: the pause is named and the crash
    // text waits until the flight goes on.
    const Case cases[] = {
        {"flying", false, false, false, ""},
        {"crashed", true, false, false, "Crashed: press i or File > Restart"},
        {"paused", false, true, false, "Paused"},
        {"paused while crashed", true, true, false, "Paused"},
        {"no timer", false, false, true, "Stopped: frame_period_ms must be 1 or more"},
    };
    for (const Case& c : cases) {
        // The rows share one assertion, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flight_status_text(c.crashed, c.paused, c.stopped), c.expected);
    }
}

// The measured time is in microseconds and the period in milliseconds; the text appears only when
// the time, cut down to whole milliseconds, is greater than the period.
TEST(StatusTextsTest, ASlowTickIsNamedInWholeMilliseconds) {
    struct Case {
        const char* name;
        std::int32_t period_ms;
        std::int64_t tick_micros;
        const char* expected;
    };
    // With a period of 30, 30'999 microseconds cut down to 30 ms, which is not over, while 31'000
    // give 31 ms and are named. A period of 0 means that no timer runs, so even 2'500'000
    // microseconds stay unnamed.
    const Case cases[] = {
        {"well inside the period", 30, 2'000, ""},
        {"a fraction over is not a whole millisecond over", 30, 30'999, ""},
        {"one millisecond over", 30, 31'000, "Each frame takes 31 ms: lower moves_per_frame"},
        {"far over", 1, 2'500'000, "Each frame takes 2500 ms: lower moves_per_frame"},
        {"no timer runs", 0, 2'500'000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slow_tick_text(c.period_ms, c.tick_micros), c.expected);
    }
}

// Above 2^30 steps a tick takes minutes: the bar says so until the first tick has ended and says
// how long it took.
TEST(StatusTextsTest, ATickOfMoreStepsThanARecordingHoldsIsNamedBeforeItEnds) {
    struct Case {
        const char* name;
        std::int32_t period_ms;
        std::int64_t tick_micros;
        std::int32_t moves;
        const char* expected;
    };
    // A tick_micros of 0 stands for no tick ended yet, and only then does the number of moves
    // decide: 1073741824 is still quiet, one more is named. Once a time is known it replaces the
    // forecast, so 1'800'000'000 microseconds read as 1800000 ms although moves is still above the
    // limit. Without a timer, or with a negative number of moves, the text is empty.
    const Case cases[] = {
        {"the default", 30, 0, 1, ""},
        {"2^30 steps", 30, 0, 1073741824, ""},
        {"one more, before the first tick has ended", 30, 0, 1073741825,
         "Each frame flies 1073741825 flight steps, which takes minutes: lower moves_per_frame"},
        {"the most", 30, 0, 2147483647,
         "Each frame flies 2147483647 flight steps, which takes minutes: lower moves_per_frame"},
        {"once a tick has ended", 30, 1'800'000'000, 2000000000, "Each frame takes 1800000 ms: lower moves_per_frame"},
        {"no timer runs", 0, 0, 2000000000, ""},
        {"no steps", 30, 0, -5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tick_status_text(c.period_ms, c.tick_micros, c.moves), c.expected);
    }
    // The note passes through replay_status_text, which puts "Not recorded: " before it when no
    // replay is shown.
    EXPECT_EQ(replay_status_text(ReplayShown::none, "", 0, tick_beyond_recording_note(2000000000)),
              "Not recorded: a tick of 2000000000 flight steps is more than the 1073741824 a recording holds");
}

TEST(StatusTextsTest, ThePlaneIsTheFileUnlessItCouldNotBeOpened) {
    testing::reset_program_state();
    EXPECT_EQ(plane_in_use_text("trner486.pla"), "trner486.pla");
    // Any later test would see this error too, which is why the state is reset again at the end.
    plane_file_open_error = ENOENT;
    EXPECT_EQ(plane_in_use_text("missing.pla"), "Built-in trainer");
    testing::reset_program_state();
}

// The switch is looked at before the device: with it off, a plugged-in stick is not named. A null
// name means that the joystick is wanted but none is there.
TEST(StatusTextsTest, TheControlsAreTheKeyboardOrTheDeviceInUse) {
    const std::string stick = "Transmitter";
    EXPECT_EQ(controls_in_use_text(false, &stick), "Keyboard");
    EXPECT_EQ(controls_in_use_text(true, &stick), "Transmitter");
    EXPECT_EQ(controls_in_use_text(true, nullptr), "Keyboard (no joystick plugged in)");
}

TEST(StatusTextsTest, TheReplaySaysWhatFliesAndWhereItDiffered) {
    struct Case {
        const char* name;
        ReplayShown shown;
        std::uint32_t tick;
        const char* note;
        const char* text;
    };
    // The note counts only while no replay is shown, and the tick only when the replay differs;
    // the last row passes a note to show that it is left out.
    const Case cases[] = {
        {"no replay, recorded", ReplayShown::none, 0, "", ""},
        {"no replay, not recorded", ReplayShown::none, 0, "no home folder to keep the flights in",
         "Not recorded: no home folder to keep the flights in"},
        {"replaying", ReplayShown::replaying, 0, "", "Replaying circuit.avf: Space takes over"},
        {"taken over", ReplayShown::taken_over, 0, "", "You fly on from the replay"},
        {"ended", ReplayShown::ended, 0, "", "The replay ended: you fly on"},
        {"differs", ReplayShown::differs, 1234, "ignored", "The replay differs from the recording at tick 1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replay_status_text(c.shown, "circuit.avf", c.tick, c.note), c.text);
    }
}

// With nothing stronger to say, the bar says whether the model is off the ground, and on the
// ground what to press first.
TEST(StatusTextsTest, TheBarSaysWhetherTheModelIsAirborneAndOnTheGroundWhatToPressFirst) {
    struct Case {
        const char* name;
        bool crashed;
        bool paused;
        bool stopped;
        bool airborne;
        const char* flight;
        const char* first_keys;
    };
    const char* first = "s: full throttle, then 2 nine times: up elevator";
    // The key hint belongs to the runway row alone; a crash, a pause or a stopped timer empties
    // it, even with the model on the ground.
    const Case cases[] = {
        {"on the runway", false, false, false, false, "On the runway", first},
        {"airborne", false, false, false, true, "Airborne", ""},
        {"crashed", true, false, false, false, "Crashed: press i or File > Restart", ""},
        {"paused on the runway", false, true, false, false, "Paused", ""},
        {"paused in the air", false, true, false, true, "Paused", ""},
        {"no timer", false, false, true, false, "Stopped: frame_period_ms must be 1 or more", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flight_status_text(c.crashed, c.paused, c.stopped, c.airborne), c.flight);
        EXPECT_EQ(first_keys_status_text(c.crashed, c.paused, c.stopped, c.airborne), c.first_keys);
    }
}

TEST(StatusTextsTest, APlaneFileIsNamedByTheLastPartOfItsPath) {
    struct Case {
        const char* path;
        const char* name;
    };
    // A path that ends in a slash has an empty last part, so it comes back whole instead of as an
    // empty name.
    const Case cases[] = {
        {"/usr/share/avilowin/trner486.pla", "trner486.pla"},
        {"data/racer.pla", "racer.pla"},
        {"glider.pla", "glider.pla"},
        {"Built-in trainer", "Built-in trainer"},
        {"", ""},
        {"odd/", "odd/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(plane_file_name(c.path), c.name);
    }
}

// The bar names the air only while it moves, with the bearing it comes from as the settings
// count it, taken into one turn.
TEST(StatusTextsTest, TheAirIsNamedWhileItIsNotStill) {
    struct Case {
        const char* name;
        double wind_speed;
        double wind_from;
        double gusts;
        std::int32_t thermals;
        const char* expected;
    };
    // Gusts or thermals are enough to name the air at wind speed 0, but thermals alone leave the
    // wind out. Bearings wrap by whole turns: 450 - 360 = 90 and -90 + 360 = 270. Both -0.0 and
    // -360.0 must read as 0, without a minus sign.
    const Case cases[] = {
        {"still air", 0.0, 270.0, 0.0, 0, ""},
        {"a wind with gusts", 5.0, 270.0, 2.0, 0, "Wind 5 from 270\u00b0, gusts 2"},
        {"a steady wind", 2.5, 0.0, 0.0, 0, "Wind 2.5 from 0\u00b0"},
        {"gusts alone", 0.0, 45.0, 1.5, 0, "Wind 0 from 45\u00b0, gusts 1.5"},
        {"thermals alone", 0.0, 90.0, 0.0, 3, "Thermals 3"},
        {"everything", 8.0, 90.0, 3.0, 4, "Wind 8 from 90\u00b0, gusts 3, thermals 4"},
        {"a bearing beyond a turn", 5.0, 450.0, 0.0, 0, "Wind 5 from 90\u00b0"},
        {"a bearing below 0", 5.0, -90.0, 0.0, 0, "Wind 5 from 270\u00b0"},
        {"a bearing of -0", 5.0, -0.0, 0.0, 0, "Wind 5 from 0\u00b0"},
        {"a whole turn back", 5.0, -360.0, 0.0, 0, "Wind 5 from 0\u00b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(air_status_text(c.wind_speed, c.wind_from, c.gusts, c.thermals), c.expected);
    }
}

// A trim reads as a share of the half travel, signed, in hundredths unless it has thousandths.
TEST(StatusTextsTest, ATrimReadsAsTheShareOfTheHalfTravel) {
    struct Case {
        std::int32_t trim;
        const char* text;
    };
    // The trim counts thousandths: 30 is 0.03, and 15 needs the third decimal to read 0.015. Zero
    // carries no sign.
    const Case cases[] = {
        {30, "Aileron trim +0.03"}, {-60, "Aileron trim -0.06"}, {0, "Aileron trim 0.00"},
        {15, "Aileron trim +0.015"}, {-1000, "Aileron trim -1.00"}, {100, "Aileron trim +0.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trim);
        EXPECT_EQ(trim_text("Aileron", c.trim), c.text);
    }
}

}  // namespace
}  // namespace avilo
