/*
 * Checks the path a point takes from the world to a pixel: direction_angle supplies the yaw and
 * pitch behind look_at_basis, to_camera turns a point into across, up and depth along that basis,
 * and project_point divides by the depth to get a column and a row. The zoom tests cover
 * aircraft_params.view_scale, the global that scales this projection, together with the marker
 * sizes and the automatic zoom tied to it. Several expectations are exact, some down to the bits,
 * because the rounded angle constants and the places where doubles become floats belong to the
 * behaviour held here.
 */
#include "view/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "aircraft/airfield_markers.h"
#include "test_support/platform_doubles.h"
#include "view/vector_bits.h"
#include "world/world.h"

namespace avilo {
namespace {

using testing::bits;
using testing::expect_same_bits;

void expect_near(const Vector3& actual, const Vector3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tests write to globals such as aircraft_params, airfield_markers and flight_state, so each
// one starts from reset program state and cannot inherit a zoom or a marker from the one before.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
};

TEST_F(CameraTest, DirectionAngleUsesTheRoundedConstantsInEachQuadrant) {
    struct Case {
        const char* name;
        double a;
        double b;
        double expected;
    };
    // A zero first component has no quotient b / a, so the sign of b picks a quarter or three
    // quarters of a turn. Otherwise the angle is atan(b / a) plus a quadrant step: (1, -0.5) gives
    // atan(-0.5) + 6.2831852, while (-1, 1) gives atan(-1) + 3.1415926.
    const Case cases[] = {
        {"zero vector", 0.0, 0.0, 1.5707963},
        {"straight along the negative second axis", 0.0, -1.0, 4.7123889000000005},
        {"negative zero first component, positive second", -0.0, 1.0, 1.5707963},
        {"negative zero first component, negative second", -0.0, -1.0, 4.7123889000000005},
        {"negative zero second component counts as not negative", 0.0, -0.0, 1.5707963},
        {"fourth quadrant", 1.0, -0.5, std::atan(-0.5) + 6.2831852},
        {"second quadrant", -1.0, 1.0, std::atan(-1.0) + 3.1415926},
        {"third quadrant", -1.0, -1.0, std::atan(1.0) + 3.1415926},
        {"first quadrant", 1.0, 1.0, std::atan(1.0)},
        // atan(-0) is -0, which no quadrant step catches; the look-at basis never asks for it.
        {"negative first axis falls through to the arctangent", -1.0, 0.0, -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact on purpose of the constants: a true pi / 2 differs from
        // 1.5707963 by about 2.7e-8 and would fail.
        EXPECT_EQ(direction_angle(c.a, c.b), c.expected);
    }
}

TEST_F(CameraTest, LookAtBasisAimsAtTheTarget) {
    // The length of the first target, (0, 10, -1.8). Dividing by it gives the sine and cosine of
    // the pitch, which appear swapped, one with its sign changed, in the up and view axes.
    const double r = std::sqrt(100.0 + 1.8 * 1.8);
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 right;
        Vector3 up;
        Vector3 view;
    };
    const Case cases[] = {
        {"straight ahead along +y", {0.0f, 10.0f, -1.8f}, {1.0f, -2.1e-7f, 0.0f},
         {0.0f, static_cast<float>(1.8 / r), static_cast<float>(10.0 / r)},
         {0.0f, static_cast<float>(10.0 / r), static_cast<float>(-1.8 / r)}},
        {"straight above the eye", {0.0f, 0.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"on the +x axis", {10.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraBasis basis = look_at_basis(c.target);
        // The rounded constants put the angles about 1e-7 off the exact ones.
        expect_near(basis.right_axis, c.right, 1e-6);
        expect_near(basis.up_axis, c.up, 1e-6);
        expect_near(basis.view_axis, c.view, 1e-6);
        // The right axis stays level whatever the target, and its z is a positive zero to the bit;
        // a negative zero would fail here although it compares equal.
        EXPECT_EQ(bits(basis.right_axis.z), bits(0.0f));
        // The second argument of the pitch angle is a square root and so not negative, which keeps
        // the sine of the pitch, the z of the up axis, from turning the picture upside down.
        EXPECT_GE(basis.up_axis.z, 0.0f);
    }
}

TEST_F(CameraTest, StraightAheadTheRightAxisShowsTheRoundedFullTurn) {
    // yaw = atan(-1e-7) + 6.2831852, which lies about 2.07e-7 short of a full turn.
    const CameraBasis basis = look_at_basis(Vector3{0.0f, 10.0f, -1.8f});
    EXPECT_EQ(bits(basis.right_axis.x), bits(1.0f));
    // Close to a full turn the sine is nearly the angle itself: 1e-7 from the arctangent plus
    // about 1.07e-7 missing from 6.2831852 gives -2.07e-7. The tolerance of 1e-9 is tight enough
    // to reject an exact 2 pi, which would leave -1e-7.
    EXPECT_NEAR(basis.right_axis.y, -2.07e-7, 0.01e-7);
}

// Rebuilds the basis by hand with the sines and cosines of the yaw kept in double through the
// products and those of the pitch cut to float first. Moving either rounding can change the last
// bit of an axis, which the tolerances of the other tests would not notice.
TEST_F(CameraTest, OnlyThePitchTermsAreRoundedBeforeTheProducts) {
    const Vector3 target{10.0f, 20.0f, 5.0f};
    const double x = target.x;
    const double y = target.y;
    const double z = target.z;
    const double yaw = direction_angle(y, -x);
    const double pitch = direction_angle(-z, std::sqrt(x * x + y * y));
    const double sin_yaw = std::sin(yaw);
    const double cos_yaw = std::cos(yaw);
    // The variable is a double but holds a float's value: the cast drops the extra digits and the
    // assignment widens what is left.
    const double sin_pitch = static_cast<float>(std::sin(pitch));
    const double cos_pitch = static_cast<float>(std::cos(pitch));
    // The parameters replace the yaw's sine and cosine in the up and view axes alone; the right
    // axis takes the captured values, so the three variants can differ just in the products.
    const auto basis_from = [&](double s, double c) {
        return CameraBasis{{static_cast<float>(cos_yaw), static_cast<float>(sin_yaw), 0.0f},
                           {static_cast<float>(-cos_pitch * s), static_cast<float>(cos_pitch * c),
                            static_cast<float>(sin_pitch)},
                           {static_cast<float>(-sin_pitch * s), static_cast<float>(sin_pitch * c),
                            static_cast<float>(-cos_pitch)}};
    };
    const CameraBasis expected = basis_from(sin_yaw, cos_yaw);
    const CameraBasis sin_yaw_rounded = basis_from(static_cast<float>(sin_yaw), cos_yaw);
    const CameraBasis cos_yaw_rounded = basis_from(sin_yaw, static_cast<float>(cos_yaw));
    // If a rounded yaw term gave the same bits for this target, the comparison below could pass
    // with the wrong order of rounding. Anyone changing the target must find one that keeps both
    // assertions true.
    ASSERT_NE(std::memcmp(&expected, &sin_yaw_rounded, sizeof expected), 0) << "the target must tell the readings apart";
    ASSERT_NE(std::memcmp(&expected, &cos_yaw_rounded, sizeof expected), 0) << "the target must tell the readings apart";

    const CameraBasis basis = look_at_basis(target);
    expect_same_bits(basis.right_axis, expected.right_axis);
    expect_same_bits(basis.up_axis, expected.up_axis);
    expect_same_bits(basis.view_axis, expected.view_axis);
}

TEST_F(CameraTest, ToCameraGivesAcrossUpAndDepth) {
    const CameraBasis basis = look_at_basis(Vector3{3.0f, 4.0f, 5.0f});
    struct Case {
        const char* name;
        Vector3 point;
    };
    // The second and third points have a negative depth, -6 / sqrt(50) = -0.85 and -260 / sqrt(50)
    // = -36.8, so to_camera must pass it on with its sign rather than clamp it.
    const Case cases[] = {
        {"the target itself", {3.0f, 4.0f, 5.0f}},
        {"a ground marker", {8.0f, -5.0f, -2.0f}},
        {"a point behind the eye", {-30.0f, -40.0f, -2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 q = to_camera(c.point, basis);
        const auto dot = [&c](const Vector3& axis) {
            return static_cast<double>(c.point.x) * axis.x + static_cast<double>(c.point.y) * axis.y +
                   static_cast<double>(c.point.z) * axis.z;
        };
        EXPECT_NEAR(q.x, dot(basis.right_axis), 1e-5);
        EXPECT_NEAR(q.y, dot(basis.up_axis), 1e-5);
        EXPECT_NEAR(q.z, dot(basis.view_axis), 1e-5);
    }
    // The view axis points at the target, so its depth is its whole distance: sqrt(9 + 16 + 25).
    const Vector3 aimed = to_camera(Vector3{3.0f, 4.0f, 5.0f}, basis);
    EXPECT_NEAR(aimed.z, std::sqrt(50.0), 1e-5);
}

TEST_F(CameraTest, ProjectPointTruncatesTowardZero) {
    struct Case {
        const char* name;
        Vector3 camera_point;
        ScreenPoint expected;
    };
    // With the scale at 256, (10, 5, 100) lies 10 * 256 / 100 = 25.6 columns across, and 345.6 is
    // cut to 345; upwards 12.8 * 350 / 480 = 9.33 leaves 100.67, cut to 100. The last row
    // magnifies the vertical factor until its small shortfall from 350 / 480 moves the result by
    // one: the exact ratio would give -87499890.
    const Case cases[] = {
        {"on the line of sight", {0.0f, 0.0f, 10.0f}, {320, 110}},
        {"one unit across at the scale depth", {1.0f, 0.0f, 256.0f}, {321, 110}},
        {"one unit up: 109.27", {0.0f, 1.0f, 256.0f}, {320, 109}},
        {"one unit down: 110.73", {0.0f, -1.0f, 256.0f}, {320, 110}},
        {"across and up", {10.0f, 5.0f, 100.0f}, {345, 100}},
        {"the stored vertical factor, not -350/480", {0.0f, 1.2e8f, 256.0f}, {320, -87499889}},
    };
    aircraft_params.view_scale = 256.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenPoint p = project_point(c.camera_point);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(CameraTest, ProjectPointAtDepthZeroDoesNotFault) {
    const ScreenPoint p = project_point(Vector3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.x, 0);  // an infinite quotient converts to 0
}

TEST_F(CameraTest, ZoomScalesAndResets) {
    struct Case {
        const char* name;
        double start;
        int ins;
        int outs;
        std::int32_t final_mode;
        double expected;
    };
    // A final_mode of -1 means that no last call is made. Zooming in multiplies by 1.1 and out by
    // 0.9090909090909091, which are not exact inverses in binary, so ten of each leave a residue
    // in the last digits.
    const Case cases[] = {
        {"in then out", 256.0, 1, 1, -1, 256.0},
        {"ten in, ten out", 256.0, 10, 10, -1, 256.0000000000001},
        {"reset ignores the plane file's scale", 1024.0, 0, 0, zoom_reset, 256.0},
        {"reset after zooming", 256.0, 3, 0, zoom_reset, 256.0},
        {"an unknown mode changes nothing", 300.0, 0, 0, 3, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.view_scale = c.start;
        for (int i = 0; i < c.ins; ++i) {
            zoom(zoom_in);
        }
        for (int i = 0; i < c.outs; ++i) {
            zoom(zoom_out);
        }
        if (c.final_mode >= 0) {
            zoom(c.final_mode);
        }
        EXPECT_EQ(aircraft_params.view_scale, c.expected);
    }
}

// A zoom also refreshes what was derived from the old scale. The marker's screen point is pulled
// to the edges, -1 to 0 and 500 to 350, and the half size of 4.97 is cut to 4 where rounding would
// give 5.
TEST_F(CameraTest, ZoomRecomputesTheMarkerSizes) {
    airfield_markers[0].screen = ScreenPoint{-1, 500};
    airfield_markers[4].position = Vector3{8.0f, -5.0f, -2.0f};
    aircraft_params.view_scale = 256.0;
    zoom(zoom_in);
    EXPECT_EQ(airfield_markers[0].screen.x, 0);
    EXPECT_EQ(airfield_markers[0].screen.y, 350);
    EXPECT_EQ(airfield_markers[4].half_size, 4);  // trunc(281.6 / 6 / sqrt(89))
}

// On, the automatic zoom keeps the pilot's zoom as its least scale and grows the scale with the
// distance, so that the model's widest half (here 3.25 units) spans 32 units; the zoom keys
// scale both; off, the pilot's zoom comes back as the zoom keys left it.
TEST_F(CameraTest, TheAutoZoomGrowsTheScaleWithTheDistanceAndTheZoomWorksOnTopOfIt) {
    struct Case {
        const char* name;
        float distance;
        const char* keys;  // '+', '-' or '0' (reset) while the automatic zoom is on
        double scale_on;   // view_scale with it on
        double scale_off;  // view_scale once it is off again
    };
    const double per_distance = 32.0 / 3.25;
    // At distance 100 the automatic scale is 100 * 32 / 3.25 = 984.6, above the pilot's 256; at
    // distance 10 it would be 98.5, so 256 holds. The two meet at a distance of 26. The brackets
    // matter for the exact comparison: a zoom key changes the factor per unit of distance before
    // the distance multiplies it.
    const Case cases[] = {
        {"near: the pilot's zoom", 10.0f, "", 256.0, 256.0},
        {"far: readable", 100.0f, "", 100.0 * per_distance, 256.0},
        {"far, zoomed in", 100.0f, "+", 100.0 * (per_distance * 1.1), 256.0 * 1.1},
        {"far, zoomed out", 100.0f, "-", 100.0 * (per_distance * 0.9090909090909091), 256.0 * 0.9090909090909091},
        {"near, zoomed in then reset", 10.0f, "++0", 256.0, 256.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows change the zoom, the shape and the position, so a reset between them keeps one
        // row's keys out of the next.
        testing::reset_program_state();
        for (int i = 0; i < shape_vertex_count; ++i) {
            aircraft_shape.vertex[i] = Vector3{i % 2 == 0 ? 3.25f : -1.0f, 0.0f, 0.0f};
        }
        aircraft_params.view_scale = 256.0;
        flight_state.position = Vector3{0.0f, c.distance, 0.0f};
        switch_auto_zoom();
        EXPECT_EQ(auto_zoom.on, 1);
        for (const char* key = c.keys; *key != 0; ++key) {
            zoom(*key == '+' ? zoom_in : *key == '-' ? zoom_out : zoom_reset);
        }
        auto_zoom_step();
        EXPECT_EQ(aircraft_params.view_scale, c.scale_on);
        switch_auto_zoom();
        EXPECT_EQ(auto_zoom.on, 0);
        EXPECT_EQ(aircraft_params.view_scale, c.scale_off);
        auto_zoom_step();  // off, it changes nothing
        EXPECT_EQ(aircraft_params.view_scale, c.scale_off);
    }
}

}  // namespace
}  // namespace avilo
