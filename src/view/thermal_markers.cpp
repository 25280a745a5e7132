/*
 * Draws each thermal as a ring on the ground with an upright line at its centre. Points go through
 * the camera stored in scene_view, so the scene must have been projected for this frame first.
 * Lines are dropped one by one, so a thermal partly behind the eye still shows the rest of its
 * ring.
 */
#include "view/thermal_markers.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/screen_point.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr std::int32_t faint_teal = 11;
constexpr float drawn_ground = -2.0f;
constexpr float column_top = 40.0f;  // world units: well above where a model circles
constexpr int ring_corners = 16;

bool projected(const Vector3& point, ScreenPoint& screen) {
    const Vector3 q = to_camera(point, scene_view.camera);
    // Depth 0 is refused too, as the projection divides by it; written this way, the test also
    // refuses NaN.
    if (!(q.z > 0.0f)) {
        return false;
    }
    screen = project_point(q);
    return true;
}

// A line between two world points, left out when either lies behind the eye.
void draw_world_line(const Vector3& a, const Vector3& b) {
    ScreenPoint p{};
    ScreenPoint q{};
    if (projected(a, p) && projected(b, q)) {
        draw_line(p.x, p.y, q.x, q.y);
    }
}

}  // namespace

void draw_thermal_markers() {
    if (!view_options.show_thermals || air_state.thermal_count <= 0) {
        return;
    }
    select_colour(faint_teal);
    // The count is capped so that the loop stays inside the thermals array.
    const std::int32_t count = air_state.thermal_count < max_thermals ? air_state.thermal_count : max_thermals;
    for (std::int32_t i = 0; i < count; ++i) {
        const ThermalColumn& thermal = air_state.thermals[i];
        const auto ground_point = [&thermal](int corner) {
            // Corners are 22.5 degrees apart: corner 4 of a ring with radius 8 lies at x, y + 8.
            // Corner 16 is a full turn, which closes the ring at corner 0.
            const double a = 2.0 * std::numbers::pi * corner / ring_corners;
            return Vector3{static_cast<float>(thermal.x + thermal.radius * std::cos(a)),
                           static_cast<float>(thermal.y + thermal.radius * std::sin(a)), drawn_ground};
        };
        for (int corner = 0; corner < ring_corners; ++corner) {
            draw_world_line(ground_point(corner), ground_point(corner + 1));
        }
        const float x = static_cast<float>(thermal.x);
        const float y = static_cast<float>(thermal.y);
        draw_world_line(Vector3{x, y, drawn_ground}, Vector3{x, y, column_top});
    }
}

}  // namespace avilo
