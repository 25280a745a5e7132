#include "view/thermal_markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/camera.h"
#include "view/frame_renderer.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo {
namespace {

using Calls = std::vector<std::string>;

Calls frame_calls() {
    testing::RecordingSurface recording;
    platform::services().surface = &recording;
    render_frame();
    platform::services().surface = nullptr;
    return recording.calls;
}

class ThermalMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        set_up_aircraft_from_bytes(PlaneFileBytes{});
        launch_aircraft();
        project_scene();
    }
    static void place(int index, double x, double y, double radius) {
        air_state.thermals[index].x = x;
        air_state.thermals[index].y = y;
        air_state.thermals[index].radius = radius;
        air_state.thermals[index].strength = 0.01;
    }
};

// Off, or on with no thermal standing, the frame is today's call for call; on, each thermal in
// front of the eye adds its ring of sixteen lines and its column, in faint teal, between the sky
// and the instruments.
TEST_F(ThermalMarkersTest, OnlyTheAidDrawsTheThermals) {
    const Calls today = frame_calls();
    place(0, 20.0, -20.0, 5.0);
    place(1, 30.0, 10.0, 8.0);
    place(2, -30.0, 20.0, 8.0);  // behind the eye, which looks toward +x and -y
    struct Case {
        const char* name;
        bool shown;
        int thermal_count;
        int lines_added;
    };
    const Case cases[] = {
        {"the aid off", false, 3, 0},
        {"the aid on, no thermal", true, 0, 0},
        {"the aid on, two thermals in front and one behind", true, 3, 34},
        {"the aid on, one thermal", true, 1, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_options.show_thermals = c.shown;
        air_state.thermal_count = c.thermal_count;
        const Calls calls = frame_calls();
        if (c.lines_added == 0) {
            EXPECT_EQ(calls, today);
            continue;
        }
        const auto sky_end = std::find(today.begin(), today.end(), "select_colour 4") - today.begin();
        ASSERT_EQ(calls.size(), today.size() + 1 + c.lines_added);
        EXPECT_TRUE(std::equal(today.begin(), today.begin() + sky_end, calls.begin()));
        EXPECT_EQ(calls[sky_end], "select_colour 11");
        for (int i = 1; i <= c.lines_added; ++i) {
            EXPECT_EQ(calls[sky_end + i].rfind("draw_line ", 0), 0u) << calls[sky_end + i];
        }
        EXPECT_TRUE(std::equal(today.begin() + sky_end, today.end(), calls.begin() + sky_end + 1 + c.lines_added));
    }
}

}  // namespace
}  // namespace avilo
