#include "view/wind_sock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "aircraft/aircraft_setup.h"
#if AVILO_WITH_PIXELS
#include "platform/qt/offscreen_client.h"
#endif
#include "platform/services.h"
#include "sim/air.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "view/frame_renderer.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace avilo {
namespace {

using Calls = std::vector<std::string>;

// The scene of the launch at the start's zoom, in which the sock stands to the right of the model.
void aim_at_the_sock() {
    set_up_aircraft_from_bytes(PlaneFileBytes{});
    launch_aircraft();
    project_scene();
}

Calls frame_calls(const AirSettings& air) {
    testing::RecordingSurface recording;
    platform::services().surface = &recording;
    flight_settings.air = air;
    render_frame();
    platform::services().surface = nullptr;
    return recording.calls;
}

class WindSockTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        aim_at_the_sock();
    }
};

// Still air and thermals alone draw the frame of today, call for call; a wind or gusts add the
// pole and the sock's six faces, drawn after the markers and before the model.
TEST_F(WindSockTest, DrawnOnlyWhileTheAirHasAWind) {
    const Calls still = frame_calls(AirSettings{});
    struct Case {
        const char* name;
        AirSettings air;
        bool drawn;
    };
    const Case cases[] = {
        {"still air with every other value set", {0.0, 90.0, 0.0, 0.8, 0, 2.0, 30.0, 7}, false},
        {"thermals alone", {0.0, 0.0, 0.0, 0.0, 3, 2.0, 30.0, 1}, false},
        {"a steady wind", {5.0, 270.0, 0.0, 0.0, 0, 0.0, 0.0, 1}, true},
        {"gusts alone", {0.0, 0.0, 2.0, 0.5, 0, 0.0, 0.0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Calls calls = frame_calls(c.air);
        if (!c.drawn) {
            EXPECT_EQ(calls, still);
            continue;
        }
        ASSERT_EQ(calls.size(), still.size() + 11);
        const auto model = std::find(still.begin(), still.end(), "select_brush 4") - still.begin() - 1;
        // The frame of today up to the model's pen, then the sock, then the model as ever.
        EXPECT_TRUE(std::equal(still.begin(), still.begin() + model, calls.begin()));
        EXPECT_EQ(calls[model], "select_colour " + std::to_string(scene_colours.line_colour));
        EXPECT_EQ(calls[model + 1].rfind("draw_line ", 0), 0u);
        const Calls brushes = {calls[model + 2], calls[model + 5], calls[model + 8]};
        EXPECT_EQ(brushes, (Calls{"select_brush 4", "select_brush 15", "select_brush 4"}));
        EXPECT_TRUE(std::equal(still.begin() + model, still.end(), calls.begin() + model + 11));
    }
}

// Like the markers, the sock is drawn whole or not at all: not behind the eye, and not once any
// of it would lie beyond the picture's edge, where the painter would have to clip it.
TEST_F(WindSockTest, NothingOfTheSockIsDrawnBehindTheEyeOrBeyondThePicturesEdge) {
    struct Case {
        const char* name;
        std::function<void()> turn;
    };
    const Case cases[] = {
        {"behind the eye",
         [] { scene_view.camera = look_at_basis(Vector3{-wind_sock_foot.x, -wind_sock_foot.y, 0.0f}); }},
        {"zoomed in until it lies beyond the edge", [] { aircraft_params.view_scale = 1024.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim_at_the_sock();
        c.turn();
        EXPECT_EQ(frame_calls(AirSettings{10.0, 0.0, 0.0, 0.0, 0, 0.0, 0.0, 1}), frame_calls(AirSettings{}));
    }
}

// The tail's centre seen from the pole's top: hanging straight down in a calm, straight out
// downwind at a wind of 10 and above, and half way between at 5.
TEST(WindSockShapeTest, StreamsDownwindAsTheWindGrows) {
    struct Case {
        const char* name;
        Vector3 air;
        double down;      // the tail's drop below the pole's top, in sock lengths
        double downwind;  // and its distance downwind
    };
    const double half = std::sqrt(0.5);
    const Case cases[] = {
        {"calm", {0.0f, 0.0f, 0.0f}, 1.0, 0.0},
        {"a wind of 5 toward +x", {0.05f, 0.0f, 0.0f}, half, half},
        {"a wind of 10 toward -y", {0.0f, -0.1f, 0.0f}, 0.0, 1.0},
        {"a gale toward +x and +y", {0.3f, 0.3f, 0.0f}, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindSockShape shape = wind_sock_shape(c.air);
        const Vector3* tail = shape.ring[wind_sock_stations - 1];
        const double tail_x = (tail[0].x + tail[2].x) / 2.0 - shape.pole_top.x;
        const double tail_y = (tail[0].y + tail[2].y) / 2.0 - shape.pole_top.y;
        const double tail_z = (tail[1].z + tail[3].z) / 2.0 - shape.pole_top.z;
        const double length = std::sqrt(tail_x * tail_x + tail_y * tail_y + tail_z * tail_z);
        const double horizontal = std::hypot(c.air.x, c.air.y);
        const double along = horizontal > 0.0 ? (tail_x * c.air.x + tail_y * c.air.y) / horizontal : 0.0;
        EXPECT_NEAR(-tail_z / length, c.down, 1e-6);
        EXPECT_NEAR(along / length, c.downwind, 1e-6);
        EXPECT_NEAR(std::hypot(tail_x, tail_y), std::fabs(along), 1e-6);  // nothing across the wind
    }
}

#if AVILO_WITH_PIXELS
// The picture: the sock's red and white pixels (those a wind adds to the still-air frame) lie
// to the right of the pole's top in a wind that blows to the right of the view, and to the left
// in the opposite wind; none lie beyond the mouth on the side the wind comes from.
TEST_F(WindSockTest, ThePictureShowsTheSockDownwindOfItsPole) {
    // The clear weather's sky and ground, whose rectangles cover the frame before.
    scene_colours = SceneColours{9, 10, 0};
    platform::ensure_gui_application();
    platform::OffscreenClient client(640, 350);
    platform::services().surface = &client.surface();
    create_surface();
    const auto frame = [&client](const AirSettings& air) {
        flight_settings.air = air;
        render_frame();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                pixels.push_back(client.pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<std::uint32_t> still = frame(AirSettings{});
    const Vector3 top = wind_sock_shape(Vector3{0.0f, 0.0f, 0.0f}).pole_top;
    const ScreenPoint mouth = project_point(to_camera(top, scene_view.camera));
    // The bearing the wind comes from when it blows along the view's right axis.
    const Vector3& right = scene_view.camera.right_axis;
    const double to_the_right = std::atan2(-right.x, -right.y) * 180.0 / 3.14159265358979;
    struct Case {
        const char* name;
        double wind_from;
        int side;  // +1 right of the pole, -1 left
    };
    const Case cases[] = {
        {"blowing to the right", to_the_right, 1},
        {"blowing to the left", to_the_right + 180.0, -1},
    };
    constexpr std::uint32_t red = 0xff0000u;
    constexpr std::uint32_t white = 0xffffffu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> windy = frame(AirSettings{8.0, c.wind_from, 0.0, 0.0, 0, 0.0, 0.0, 1});
        int sock = 0;
        int upwind = 0;
        long offsets = 0;
        for (int i = 0; i < static_cast<int>(windy.size()); ++i) {
            if (windy[i] != still[i] && (windy[i] == red || windy[i] == white)) {
                ++sock;
                const int offset = (i % 640 - mouth.x) * c.side;
                offsets += offset;
                upwind += offset < -6 ? 1 : 0;  // beyond the mouth's radius
            }
        }
        ASSERT_GT(sock, 100);
        EXPECT_GT(offsets / sock, 10);
        EXPECT_EQ(upwind, 0);
    }
    release_surface();
    platform::services().surface = nullptr;
}
#endif

}  // namespace
}  // namespace avilo
