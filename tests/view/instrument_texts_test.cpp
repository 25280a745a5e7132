/*
 * Checks the two instrument texts as C strings: empty after the program state is reset, then
 * rewritten from the flight state by each call of format_instrument_texts. One table drives the
 * second check and covers truncation, altitude steps, a crashed aircraft and numbers that wrap in
 * 32 bits.
 */
#include "view/instrument_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

class InstrumentTextsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
};

TEST_F(InstrumentTextsTest, TheTextsAreEmptyUntilTheFirstTick) {
    EXPECT_EQ(std::string(instrument_texts.speed_text), "");
    EXPECT_EQ(std::string(instrument_texts.altitude_text), "");
}

TEST_F(InstrumentTextsTest, TheTextsAreFormattedInEveryTick) {
    struct Case {
        const char* name;
        std::int32_t crashed;
        double speed;
        float z;
        const char* speed_text;
        const char* altitude_text;
    };
    // Speed is shown times 100 and cut, not rounded: 0.129 gives 12. Numbers too large keep their
    // low 32 bits: 1e8 becomes 10000000000, which less twice 2^32 is 1410065408, and -1794967291
    // is 2500000005 less 2^32.
    const Case cases[] = {
        {"at rest on the ground", 0, 0.5, -1.8f, "speed:  50", "alt:     0"},
        {"speed truncated", 0, 0.129, 0.0f, "speed:  12", "alt:     5"},
        {"altitude in fives", 0, 0.0, 2.5f, "speed:   0", "alt:    20"},
        {"while crashed", 1, 0.0, 2.5f, "speed:   0", "alt:    20"},
        {"longest texts", 0, -21474836.48, 5e8f, "speed: -2147483648", "alt:   -1794967291"},
        {"speed past the integer range keeps its low bits", 0, 1e8, 1e30f, "speed: 1410065408", "alt:     0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state.crashed = c.crashed;
        flight_state.speed = c.speed;
        flight_state.position.z = c.z;
        format_instrument_texts();
        EXPECT_EQ(std::string(instrument_texts.speed_text), c.speed_text);
        EXPECT_EQ(std::string(instrument_texts.altitude_text), c.altitude_text);
    }
}

}  // namespace
}  // namespace avilo
