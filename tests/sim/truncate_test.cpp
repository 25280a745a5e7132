/*
 * Checks truncate_to_int32 against a table of doubles: the fraction is cut toward zero, the whole
 * part becomes a 64-bit integer and its low 32 bits are kept. A value with no 64-bit form, NaN and
 * the infinities included, must give 0.
 */
#include "sim/truncate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

class TruncateTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
};

TEST_F(TruncateTest, TruncatesTowardZeroAndKeepsTheLow32BitsOfThe64BitValue) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double value;
        std::int32_t expected;
    };
    // 2^31 leaves just the top bit of the low half set, which reads as -2147483648. That value is
    // written -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const Case cases[] = {
        {"positive fraction", 3.9, 3},
        {"negative fraction", -3.9, -3},
        {"minus a half", -0.5, 0},
        {"the largest 32-bit value", 2147483647.0, 2147483647},
        {"2^31 wraps to the smallest", 2147483648.0, -2147483647 - 1},
        {"2^32 + 5 keeps 5", 4294967301.0, 5},
        {"-(2^32 + 5) keeps -5", -4294967301.0, -5},
        {"the smallest 64-bit value has zero low bits", -9223372036854775808.0, 0},
        {"2^63 has no 64-bit value", 9223372036854775808.0, 0},
        {"far beyond", 1e300, 0},
        {"infinity", inf, 0},
        {"minus infinity", -inf, 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(truncate_to_int32(c.value), c.expected);
    }
}

}  // namespace
}  // namespace avilo
