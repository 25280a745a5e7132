/*
 * Feeds hand-made flights to a FigureCounter and checks the landings, crashes, highest altitude
 * and flight time it reports. Steps and ticks are separate inputs: count_step brings the first
 * three figures and count_tick the time, which figures turns into milliseconds with the period it
 * is given. Each case has a new counter, so no count carries over.
 */
#include "tasks/flight_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace avilo {
namespace {

// A step of a hand-made flight: airborne, crashed, the altitude text's number and the launches.
FigureStep at(std::int32_t airborne, std::int32_t crashed, std::int32_t altitude, std::uint32_t launches = 1) {
    return FigureStep{airborne, crashed, altitude, launches};
}

TEST(FlightFiguresTest, CountsLandingsCrashesAndTheHighestAltitudeStepByStep) {
    struct Case {
        const char* name;
        std::vector<FigureStep> steps;
        std::uint32_t landings;
        std::uint32_t crashes;
        // Empty when no step was counted, which keeps "no flight" apart from a highest altitude of
        // 0. The maximum starts from the first step and not from 0, so -10 then -5 gives -5.
        std::optional<std::int32_t> highest_altitude;
    };
    // A landing is airborne going from 1 to 0 without a crash: the bounce goes 1, 0, 1, 0, 0 and
    // lands twice, the last step adding nothing. A crash counts when its flag rises, so staying
    // crashed adds none. A changed launches number cuts the link to the step before: a drop from 1
    // to 0 across it is no landing, and a flag set on both sides of it is two crashes.
    const Case cases[] = {
        {"no step", {}, 0, 0, std::nullopt},
        {"a roll on the ground", {at(0, 0, 0), at(0, 0, 0), at(0, 0, 0)}, 0, 0, 0},
        {"take-off and touchdown", {at(0, 0, 0), at(1, 0, 5), at(1, 0, 60), at(1, 0, 10), at(0, 0, 0)}, 1, 0, 60},
        {"a bounce lands twice", {at(1, 0, 20), at(0, 0, 0), at(1, 0, 5), at(0, 0, 0), at(0, 0, 0)}, 2, 0, 20},
        {"a crash is no landing", {at(1, 0, 30), at(0, 1, 0), at(0, 1, 0)}, 0, 1, 30},
        {"a crash in the air is one crash", {at(1, 0, 30), at(1, 1, 25), at(0, 1, 0)}, 0, 1, 30},
        {"the first step of the flight comes down from the launch",
         {at(0, 0, 15), at(0, 0, 10)}, 0, 0, 15},
        {"the first step after a restart in the air is no landing",
         {at(1, 0, 40), at(0, 0, 0, 2), at(1, 0, 5, 2), at(0, 0, 0, 2)}, 1, 0, 40},
        {"a restart clears the crash, and the next crash counts",
         {at(1, 0, 20), at(0, 1, 0), at(0, 0, 0, 2), at(1, 0, 10, 2), at(0, 1, 0, 2)}, 0, 2, 20},
        {"a crash on the first step after a restart from a crash counts",
         {at(0, 1, 0), at(0, 1, 0, 2)}, 0, 2, 0},
        {"the highest altitude below the ground", {at(0, 0, -10), at(0, 0, -5)}, 0, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureCounter counter;
        for (const FigureStep& step : c.steps) {
            counter.count_step(step);
        }
        const FlightFigures figures = counter.figures(30);
        EXPECT_EQ(figures.landings, c.landings);
        EXPECT_EQ(figures.crashes, c.crashes);
        EXPECT_EQ(figures.highest_altitude, c.highest_altitude);
    }
}

TEST(FlightFiguresTest, TheFlightTimeIsTheTicksTimesThePeriodInSecondsToOneDecimal) {
    struct Case {
        const char* name;
        std::uint32_t ticks;
        std::int32_t period_ms;
        std::int64_t milliseconds;
        const char* text;
    };
    // The text rounds half up to tenths: 5 ticks of 10 ms are 50 ms and read 0.1, while 49 ms read
    // 0.0. A period of 0 or less gives 0 ms whatever the ticks, so the time never turns negative.
    const Case cases[] = {
        {"no tick", 0, 30, 0, "0.0"},
        {"one tick", 1, 30, 30, "0.0"},
        {"a half tenth rounds up", 5, 10, 50, "0.1"},
        {"just under a half tenth rounds down", 7, 7, 49, "0.0"},
        {"the glider's circuit", 750, 30, 22500, "22.5"},
        {"a long flight", 411, 30, 12330, "12.3"},
        {"no timer", 100, 0, 0, "0.0"},
        {"a period below 0 runs no timer", 100, -30, 0, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureCounter counter;
        for (std::uint32_t tick = 0; tick < c.ticks; ++tick) {
            counter.count_tick();
        }
        const FlightFigures figures = counter.figures(c.period_ms);
        EXPECT_EQ(figures.flight_time_ms, c.milliseconds);
        EXPECT_EQ(seconds_text(figures.flight_time_ms), c.text);
    }
}

}  // namespace
}  // namespace avilo
