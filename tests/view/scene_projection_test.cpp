/*
 * Checks how project_scene turns the aircraft's position, axes and shape into a scene: body
 * vertices become world vertices, some of these are dropped to the ground as shadow corners, and
 * both are projected to the screen. The same call projects the airfield markers, sets the
 * drawing-order flags and finds the horizon row. Each test writes the global state first, calls
 * project_scene and then reads scene_view, the markers or the recorded surface calls.
 */
#include "view/scene_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "view/vector_bits.h"
#include "world/world.h"

namespace avilo {
namespace {

using testing::bits;
using testing::expect_same_bits;

void expect_same_point(const ScreenPoint& actual, const ScreenPoint& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
}

// Starts each test with the body axes equal to the world axes, so that a world vertex is simply
// the aircraft's position plus the body vertex. Tests that need another position or other axes
// overwrite them before calling project_scene.
class SceneProjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().surface = &recording;
        aircraft_params.view_scale = 256.0;
        place_aircraft(Vector3{0.0f, 10.0f, -1.8f});
        flight_state.side = Vector3{1.0f, 0.0f, 0.0f};
        flight_state.forward = Vector3{0.0f, 1.0f, 0.0f};
        flight_state.up = Vector3{0.0f, 0.0f, 1.0f};
        // With the aircraft at its starting place this point lies in front of the eye, which is at
        // the world origin and looks toward the aircraft.
        for (auto& marker : airfield_markers) {
            marker.position = Vector3{3.0f, 25.0f, -2.0f};
        }
    }

    static void place_aircraft(const Vector3& position) { flight_state.position = position; }

    testing::RecordingSurface recording;
};

TEST_F(SceneProjectionTest, WorldVerticesAreSummedInDoubleAlongTheBodyAxes) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 side;
        Vector3 forward;
        Vector3 up;
        Vector3 body;
        Vector3 expected;
    };
    // In the first row 1 times side, 2 times forward and 3 times up add (3, 1, 2) to the position
    // (10, 20, 30), giving (13, 21, 32). Each axis points along a different world axis, so a
    // swapped pair would change the result.
    const Case cases[] = {
        {"component 0 with side, 1 with forward, 2 with up", {10.0f, 20.0f, 30.0f}, {0.0f, 1.0f, 0.0f},
         {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, {13.0f, 21.0f, 32.0f}},
        // In float each added 1 would be lost to rounding; in double both survive.
        {"sum rounded once", {16777216.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
         {1.0f, 1.0f, 0.0f}, {16777218.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state.position = c.position;
        flight_state.side = c.side;
        flight_state.forward = c.forward;
        flight_state.up = c.up;
        // All vertices get the same body point, so one expected value serves for every world
        // vertex and every shadow corner.
        for (auto& vertex : aircraft_shape.vertex) {
            vertex = c.body;
        }
        project_scene();
        for (const auto& vertex : scene_view.world_vertex) {
            expect_same_bits(vertex, c.expected);
        }
        // A shadow corner keeps the x and y of its vertex and takes the ground height -2, whatever
        // the vertex's own height.
        for (const auto& shadow : scene_view.shadow_point) {
            expect_same_bits(shadow, Vector3{c.expected.x, c.expected.y, -2.0f});
        }
    }
}

TEST_F(SceneProjectionTest, ShadowCornersComeFromTheTailplaneAndTheWing) {
    // Each vertex carries its own index as x, and the aircraft stands at x = 0, so a shadow
    // corner's x tells which vertex it came from: corner k must come from vertex 5 + k. Its y is
    // 10 + 1 = 11.
    for (int i = 0; i < shape_vertex_count; ++i) {
        aircraft_shape.vertex[i] = Vector3{static_cast<float>(i), 1.0f, 0.5f};
    }
    project_scene();
    for (int k = 0; k < shadow_point_count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scene_view.shadow_point[k].x, static_cast<float>(5 + k));
        EXPECT_EQ(scene_view.shadow_point[k].y, 11.0f);
        EXPECT_EQ(scene_view.shadow_point[k].z, -2.0f);
    }
}

TEST_F(SceneProjectionTest, PaintersFlagsCompareTheNoseWithTheUndersideAndTheTail) {
    struct Case {
        const char* name;
        Vector3 nose;
        Vector3 under_nose;
        Vector3 tail;
        std::int32_t underside_seen;
        std::int32_t nose_far;
    };
    // The flags compare distances from the eye, and strictly: a nose at 10 is farther than an
    // underside at 9 and a tail at 5, so both are 1. In the third row all three lengths are
    // exactly 5, and both flags stay 0.
    const Case cases[] = {
        {"nose farther than both", {0.0f, 10.0f, 0.0f}, {0.0f, 9.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, 1, 1},
        {"nose nearer than both", {0.0f, 5.0f, 0.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 0, 0},
        {"equal lengths give 0", {3.0f, 4.0f, 0.0f}, {4.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, 0, 0},
        {"only the tail nearer", {0.0f, 10.0f, 0.0f}, {0.0f, 11.0f, 0.0f}, {0.0f, 5.0f, 0.0f}, 0, 1},
    };
    // At the origin, where the eye is, the body vertices are also the world vertices, so the
    // lengths in the table are the distances compared.
    place_aircraft(Vector3{0.0f, 0.0f, 0.0f});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_shape.vertex[0] = c.nose;
        aircraft_shape.vertex[1] = c.under_nose;
        aircraft_shape.vertex[2] = c.tail;
        project_scene();
        EXPECT_EQ(scene_view.underside_seen, c.underside_seen);
        EXPECT_EQ(scene_view.nose_far, c.nose_far);
    }
}

TEST_F(SceneProjectionTest, VerticesAndShadowCornersAreProjectedWithTheStepsCamera) {
    place_aircraft(Vector3{4.5f, -4.0f, -1.8f});
    for (int i = 0; i < shape_vertex_count; ++i) {
        aircraft_shape.vertex[i] = Vector3{0.1f * static_cast<float>(i), 0.5f, 0.2f};
    }
    project_scene();
    // The expected camera is worked out afresh from the aircraft's position. The screen points are
    // then rebuilt from the stored world points with it, which ties each one to its own index and
    // to this camera, but does not check the projection's arithmetic itself.
    const CameraBasis camera = look_at_basis(flight_state.position);
    expect_same_bits(scene_view.camera.right_axis, camera.right_axis);
    expect_same_bits(scene_view.camera.up_axis, camera.up_axis);
    expect_same_bits(scene_view.camera.view_axis, camera.view_axis);
    for (int i = 0; i < shape_vertex_count; ++i) {
        SCOPED_TRACE(i);
        expect_same_point(scene_view.vertex_screen[i], project_point(to_camera(scene_view.world_vertex[i], camera)));
    }
    for (int k = 0; k < shadow_point_count; ++k) {
        SCOPED_TRACE(k);
        expect_same_point(scene_view.shadow_screen[k], project_point(to_camera(scene_view.shadow_point[k], camera)));
    }
}

TEST_F(SceneProjectionTest, MarkersBehindTheEyeKeepTheirRow) {
    struct Case {
        const char* name;
        Vector3 aircraft;
        Vector3 marker;
        bool negative_zero_depth;  // only for the two side-plane rows
        ScreenPoint expected;
    };
    // The eye itself lies in the side plane of every view; its depth is a signed zero, and
    // 0 / 0 projects to (0, 0).
    const Case cases[] = {
        {"behind the eye", {0.0f, 10.0f, -1.8f}, {0.0f, -10.0f, -2.0f}, false, {-1, 123}},
        {"side plane, depth +0", {3.0f, 4.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, false, {0, 0}},
        {"side plane, depth -0", {0.0f, 10.0f, -1.8f}, {0.0f, 0.0f, 0.0f}, true, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place_aircraft(c.aircraft);
        airfield_markers[7].position = c.marker;
        // A recognisable old point: behind the eye only x changes, to -1, and the old row 123 must
        // survive. At depth zero both numbers are replaced, so a zero of either sign does not
        // count as behind.
        airfield_markers[7].screen = ScreenPoint{55, 123};
        const Vector3 q = to_camera(c.marker, look_at_basis(c.aircraft));
        // Comparing with 0 is true for +0 and -0 alike, so the sign bit is checked separately;
        // otherwise the two side-plane rows could silently test the same case.
        if (q.z == 0.0f) {
            ASSERT_EQ(std::signbit(q.z), c.negative_zero_depth) << "the aircraft must give this signed zero";
        }
        project_scene();
        expect_same_point(airfield_markers[7].screen, c.expected);
    }
}

TEST_F(SceneProjectionTest, MarkersInFrontAreProjected) {
    airfield_markers[4].position = Vector3{0.0f, 20.0f, -2.0f};
    airfield_markers[4].screen = ScreenPoint{55, 123};
    project_scene();
    expect_same_point(airfield_markers[4].screen,
                      project_point(to_camera(airfield_markers[4].position, scene_view.camera)));
}

TEST_F(SceneProjectionTest, HorizonRowOrOneFillColour) {
    const Vector3 along_x{2000.0f, 1.0f, -2.0f};
    const Vector3 along_y{1.0f, 2000.0f, -2.0f};
    struct Case {
        const char* name;
        Vector3 aircraft;
        Vector3 far_point;     // the far point the aircraft's position must choose
        std::int32_t far_row;  // its row, checked first so that each position gives its case
        std::int32_t horizon_row;
        std::vector<std::string> calls;
        std::int32_t fill_colour;
    };
    // The far point lies along the axis with the larger truncated magnitude, and a tie goes to y:
    // 4.5 and -4 both give 4. Its row is the horizon when it is within 0 to 480. Outside that
    // range the horizon row becomes 0 and one fill colour is selected, sky below the picture and
    // ground above it.
    const Case cases[] = {
        {"powered launch point: a tie, far point along y", {4.5f, -4.0f, -1.8f}, along_y, 53, 53, {}, 3},
        {"far point along x, behind the eye", {-300.0f, 10.0f, 50.0f}, along_x, 140, 140, {}, 3},
        {"row 480 still splits", {0.0f, 10.0f, 19.8f}, along_y, 480, 480, {}, 3},
        {"row 481 is all sky", {0.0f, 10.0f, 19.85f}, along_y, 481, 0, {"select_fill_colour 9"}, 9},
        {"row -1 is all ground", {0.0f, 10.0f, -6.0f}, along_y, -1, 0, {"select_fill_colour 10"}, 10},
        {"row 0 keeps the last fill colour", {0.0f, 10.0f, -5.95f}, along_y, 0, 0, {}, 3},
        // The magnitude of a truncated -2^31 is 2^31, so the far point lies along x.
        {"x at -2^31", {-2147483648.0f, 0.0f, 0.0f}, along_x, 109, 109, {}, 3},
    };
    scene_colours.sky_colour = 9;
    scene_colours.ground_colour = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(project_point(to_camera(c.far_point, look_at_basis(c.aircraft))).y, c.far_row);
        place_aircraft(c.aircraft);
        // Neither 3 nor 77 can be mistaken for a result: 3 is not the sky or ground colour, so it
        // shows that no fill was selected, and 77 is no expected row, so the horizon row must be
        // written in every case.
        drawing_surface.fill_colour = 3;
        scene_view.horizon_row = 77;
        // The recorder keeps adding calls, so those of the previous case are dropped before the
        // comparison.
        recording.calls.clear();
        project_scene();
        EXPECT_EQ(scene_view.horizon_row, c.horizon_row);
        EXPECT_EQ(recording.calls, c.calls);
        EXPECT_EQ(drawing_surface.fill_colour, c.fill_colour);
    }
    // Along y the aircraft at x = -2^31 would have been shown all ground.
    EXPECT_EQ(project_point(to_camera(along_y, look_at_basis(Vector3{-2147483648.0f, 0.0f, 0.0f}))).y, -263);
}

TEST_F(SceneProjectionTest, OnlyTheLastOfSeveralStepsIsKept) {
    for (int i = 0; i < shape_vertex_count; ++i) {
        aircraft_shape.vertex[i] = Vector3{0.1f * static_cast<float>(i), 0.3f, -0.05f};
    }
    const Vector3 positions[] = {{4.5f, -4.0f, -1.8f}, {4.5f, -3.5f, -1.7f}, {4.4f, -3.0f, -1.5f}};
    for (const auto& position : positions) {
        place_aircraft(position);
        project_scene();
    }
    const SceneView after_three = scene_view;

    // Projecting the last position again into a cleared view must give the same bytes, so nothing
    // of the two earlier steps may remain. Comparing bytes also tells -0 from +0.
    scene_view = SceneView{};
    project_scene();
    EXPECT_EQ(std::memcmp(&after_three, &scene_view, sizeof scene_view), 0);

    // The counter-check: the first position must give a different view, or the equality above
    // would prove nothing about which step was kept.
    scene_view = SceneView{};
    place_aircraft(positions[0]);
    project_scene();
    EXPECT_NE(std::memcmp(&after_three, &scene_view, sizeof scene_view), 0);
}

}  // namespace
}  // namespace avilo
