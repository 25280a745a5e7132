/*
 * Checks how a step's figures are drawn from the running program: the altitude is read back as a
 * number out of its display text, and a whole step is gathered from global state. The second test
 * writes that shared state and then puts it back to empty, so a later test in the same process
 * does not start from its flight.
 */
#include "tasks/figure_step.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>

#include "world/world.h"

namespace avilo {
namespace {

TEST(FigureStepTest, ReadsTheNumberOfTheAltitudeText) {
    struct Case {
        const char* name;
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"on the ground", "alt:     0", 0},
        {"three digits", "alt:   155", 155},
        {"more digits than the field", "alt:   12345", 12345},
        {"below the ground", "alt:   -10", -10},
        {"the lowest of 32 bits", "alt:   -2147483648", INT32_MIN},
        {"the highest of 32 bits", "alt:   2147483647", INT32_MAX},
        {"not yet formatted", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(altitude_text_value(c.text), c.value);
    }
}

TEST(FigureStepTest, TakesTheFlagsTheAltitudeTheLaunchesAndThePositionFromTheWorld) {
    world.flight = FlightRecords{};
    flight_state.airborne = 1;
    flight_state.crashed = 1;
    flight_state.position = Vector3{7.25f, -3.5f, -1.8f};
    // Only the text carries the altitude here, so the 45 expected below has to come through the
    // same parsing as in the test above.
    std::snprintf(instrument_texts.altitude_text, sizeof instrument_texts.altitude_text, "alt:   %3d", 45);
    frame_clock.facts.launches.store(3);

    const FigureStep step = figure_step_from_world();
    EXPECT_EQ(step.airborne, 1);
    EXPECT_EQ(step.crashed, 1);
    EXPECT_EQ(step.altitude, 45);
    EXPECT_EQ(step.launches, 3u);
    EXPECT_EQ(step.position.x, 7.25f);
    EXPECT_EQ(step.position.y, -3.5f);
    EXPECT_EQ(step.position.z, -1.8f);
    world.flight = FlightRecords{};
    frame_clock.facts.launches.store(0);
}

}  // namespace
}  // namespace avilo
