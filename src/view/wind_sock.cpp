#include "view/wind_sock.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/logical_screen.h"
#include "platform/screen_point.h"
#include "sim/air.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double pole_height = 3.0;    // world units above the drawn ground
constexpr double sock_length = 1.5;
constexpr double mouth_radius = 0.25;  // the sock narrows from its mouth at the pole to its tail
constexpr double tail_radius = 0.1;
// The horizontal air speed, units per step, at which the sock streams straight out: a wind of
// 10 in the speed text's units.
constexpr double full_wind = 0.1;

constexpr std::int32_t red = 4;
constexpr std::int32_t white = 15;

Vector3 along(const Vector3& from, double ax, double ay, double az, double distance) {
    return Vector3{static_cast<float>(from.x + ax * distance), static_cast<float>(from.y + ay * distance),
                   static_cast<float>(from.z + az * distance)};
}

// The projection of a world point; false for one behind the eye or beside it, or off the logical
// screen: a polygon that the painter must clip at the picture's edge costs it memory on the tick.
bool projected(const Vector3& point, const CameraBasis& camera, ScreenPoint& screen) {
    const Vector3 q = to_camera(point, camera);
    if (!(q.z > 0.0f)) {
        return false;
    }
    screen = project_point(q);
    return screen.x >= 0 && screen.x < logical_width && screen.y >= 0 && screen.y < logical_height;
}

}  // namespace

WindSockShape wind_sock_shape(const Vector3& air_velocity) {
    const double ax = air_velocity.x;
    const double ay = air_velocity.y;
    const double horizontal = std::sqrt(ax * ax + ay * ay);
    // Downwind, and across it; in a calm the faces keep the world's axes.
    double downwind_x = 0.0;
    double downwind_y = 1.0;
    double angle = 0.0;  // from hanging down toward downwind
    if (horizontal > 0.0) {
        downwind_x = ax / horizontal;
        downwind_y = ay / horizontal;
        angle = (std::numbers::pi / 2.0) * std::fmin(1.0, horizontal / full_wind);
    }
    const double across_x = -downwind_y;
    const double across_y = downwind_x;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    // The sock's axis, and the direction square to it in the upright plane that holds it.
    const double axis_x = s * downwind_x;
    const double axis_y = s * downwind_y;
    const double axis_z = -c;
    const double normal_x = c * downwind_x;
    const double normal_y = c * downwind_y;
    const double normal_z = s;

    WindSockShape shape{};
    shape.pole_top = along(wind_sock_foot, 0.0, 0.0, 1.0, pole_height);
    for (int k = 0; k < wind_sock_stations; ++k) {
        const double t = static_cast<double>(k) / (wind_sock_stations - 1);
        const Vector3 centre = along(shape.pole_top, axis_x, axis_y, axis_z, sock_length * t);
        const double r = mouth_radius + (tail_radius - mouth_radius) * t;
        shape.ring[k][0] = along(centre, across_x, across_y, 0.0, r);
        shape.ring[k][1] = along(centre, normal_x, normal_y, normal_z, r);
        shape.ring[k][2] = along(centre, across_x, across_y, 0.0, -r);
        shape.ring[k][3] = along(centre, normal_x, normal_y, normal_z, -r);
    }
    return shape;
}

void draw_wind_sock() {
    const AirSettings& air = flight_settings.air;
    if (air.wind_speed == 0.0 && air.gusts == 0.0) {
        return;
    }
    const Vector3 top = along(wind_sock_foot, 0.0, 0.0, 1.0, pole_height);
    const WindSockShape shape = wind_sock_shape(air_velocity_at(air, air_state, top.x, top.y, top.z));
    const CameraBasis& camera = scene_view.camera;
    ScreenPoint foot_screen{};
    ScreenPoint top_screen{};
    ScreenPoint ring[wind_sock_stations][4]{};
    bool seen = projected(wind_sock_foot, camera, foot_screen) && projected(shape.pole_top, camera, top_screen);
    for (int k = 0; k < wind_sock_stations && seen; ++k) {
        for (int i = 0; i < 4 && seen; ++i) {
            seen = projected(shape.ring[k][i], camera, ring[k][i]);
        }
    }
    // Like the markers, the sock is drawn whole or not at all: it leaves the picture at its edge.
    if (!seen) {
        return;
    }
    select_colour(scene_colours.line_colour);
    draw_line(foot_screen.x, foot_screen.y, top_screen.x, top_screen.y);
    for (int k = 0; k + 1 < wind_sock_stations; ++k) {
        // Red, white and red from the mouth to the tail.
        select_brush(k % 2 == 0 ? red : white);
        for (int face = 0; face < 2; ++face) {
            const ScreenPoint corners[4] = {ring[k][face], ring[k + 1][face], ring[k + 1][face + 2], ring[k][face + 2]};
            draw_polygon(4, corners);
        }
    }
}

}  // namespace avilo
