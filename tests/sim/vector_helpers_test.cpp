/*
 * Pins down the small vector routines to the last bit: clamping to the range -1 to 1, the cross
 * product, the length and the normalised vector. Results are compared as bit patterns or exact
 * doubles, with no tolerance, so a change in rounding or in the width of the arithmetic shows up
 * here.
 */
#include "sim/vector_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

// Comparing bits tells 0.0 from -0.0, which == on floats would call equal.
std::array<std::uint32_t, 3> bits(const Vector3& v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

class VectorHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
};

TEST_F(VectorHelpersTest, ClampUnitBoundsToPlusMinusOne) {
    struct Case {
        const char* name;
        double x, expected;
    };
    const Case cases[] = {
        {"one", 1.0, 1.0},
        {"minus one", -1.0, -1.0},
        {"above", 1.5, 1.0},
        {"far below", -7.0, -1.0},
        {"inside", 0.35, 0.35},
        {"just above one", std::nextafter(1.0, 2.0), 1.0},
        {"infinity", std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(clamp_unit(c.x)), std::bit_cast<std::uint64_t>(c.expected));
    }
    // Negative zero must keep its sign, and NaN must pass through instead of turning into one of
    // the bounds.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(clamp_unit(-0.0)), std::bit_cast<std::uint64_t>(-0.0));
    EXPECT_TRUE(std::isnan(clamp_unit(std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(VectorHelpersTest, CrossProductsOfTheLaunchAxes) {
    struct Case {
        const char* name;
        Vector3 a, b, expected;
    };
    const Case cases[] = {
        {"forward x up is side", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"side x forward is up", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"up x side is forward", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 9s makes a component that was left unwritten show up.
        Vector3 out{9, 9, 9};
        vector_cross(c.a, c.b, out);
        EXPECT_EQ(bits(out), bits(c.expected));
    }
}

TEST_F(VectorHelpersTest, TheLengthOfAFloatVectorIsTheDoubleLengthOfItsFloats) {
    // 0.01f widened to double is 0.009999999776482582, so this is the length of the stored float
    // and not of 0.01.
    EXPECT_EQ(vector_length(Vector3{0.0f, 0.01f, 0.0f}), 0.009999999776482582);
    EXPECT_EQ(vector_length(Vector3{3.0f, 4.0f, 12.0f}), 13.0);
}

TEST_F(VectorHelpersTest, NormalisingAVectorAlongYGivesTheUnitY) {
    // The ends are the smallest subnormal float and one near the largest. Their squares, 2^-298
    // and 9e76, lie outside a float's range but fit a double.
    for (const float y : {0x1p-149f, 0.009934f, 1.0f, 3.0e38f}) {
        SCOPED_TRACE(y);
        Vector3 out{9, 9, 9};
        vector_normalize(Vector3{0.0f, y, 0.0f}, out);
        EXPECT_EQ(bits(out), bits(Vector3{0.0f, 1.0f, 0.0f}));
    }
}

}  // namespace
}  // namespace avilo
