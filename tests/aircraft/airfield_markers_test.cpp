/*
 * Checks the airfield's twelve markers: their fixed ground positions, and what update_marker_sizes
 * makes of them. That function takes the view scale from the global aircraft parameters and writes
 * half sizes and clamped screen points back into the global markers. The tests therefore set the
 * globals, call it and compare. The first pole_marker_count entries are poles and the rest boxes,
 * and the order in the array is part of what is checked.
 */
#include "aircraft/airfield_markers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

class AirfieldMarkersTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
};

TEST_F(AirfieldMarkersTest, TheMarkersStandAtTheirFixedPlacesOnTheDrawnGround) {
    const float expected[marker_count][2] = {
        {-50, -20}, {-30, -40}, {40, -40}, {-40, 50},  // poles
        {8, -5},    {8, 10},    {8, 25},   {8, 40},    // boxes, outer row
        {3, -5},    {3, 10},    {3, 25},   {3, 40},    // boxes, inner row
    };
    for (int i = 0; i < marker_count; ++i) {
        SCOPED_TRACE(i);
        const Vector3& p = airfield_markers[i].position;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(expected[i][0]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(expected[i][1]));
        // All stand at z = -2, the height onto which the shadow is dropped as well.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(p.z), std::bit_cast<std::uint32_t>(-2.0f));
    }
}

TEST_F(AirfieldMarkersTest, HalfSizesFollowTheViewScale) {
    struct Case {
        double view_scale;
        std::array<std::int32_t, marker_count> half_size;
    };
    // The first case returns as the third, so a size worked out from the previous size instead of
    // the scale would fail. Fractions are dropped: at a quarter of the scale a pole's 3 becomes 0,
    // not 1.
    const Case cases[] = {
        {256.0, {0, 0, 0, 0, 4, 3, 1, 1, 7, 4, 1, 1}},
        {1024.0, {3, 3, 3, 2, 18, 13, 6, 4, 29, 16, 6, 4}},
        {256.0, {0, 0, 0, 0, 4, 3, 1, 1, 7, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view_scale);
        aircraft_params.view_scale = c.view_scale;
        update_marker_sizes();
        std::array<std::int32_t, marker_count> half_size{};
        for (int i = 0; i < marker_count; ++i) {
            half_size[i] = airfield_markers[i].half_size;
        }
        EXPECT_EQ(half_size, c.half_size);
    }
}

TEST_F(AirfieldMarkersTest, PolesAreClampedIntoTheScreenAndBoxesAreLeftAlone) {
    struct Case {
        const char* name;
        ScreenPoint before, pole_after;
    };
    // Each axis is clamped by itself to 0..640 and 0..350, both ends included: (700, -5) becomes
    // (640, 0).
    const Case cases[] = {
        {"behind the eye and below the screen", {-1, 500}, {0, 350}},
        {"right of and above the screen", {700, -5}, {640, 0}},
        {"on the screen's far edges", {640, 350}, {640, 350}},
        {"inside", {320, 110}, {320, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Poles and boxes get the same point, so any difference afterwards comes from the kind of
        // marker.
        for (auto& marker : airfield_markers) {
            marker.screen = c.before;
        }
        update_marker_sizes();
        for (int i = 0; i < marker_count; ++i) {
            SCOPED_TRACE(i);
            // Boxes keep even a point off the screen.
            const ScreenPoint expected = i < pole_marker_count ? c.pole_after : c.before;
            EXPECT_EQ(airfield_markers[i].screen.x, expected.x);
            EXPECT_EQ(airfield_markers[i].screen.y, expected.y);
        }
    }
}

}  // namespace
}  // namespace avilo
