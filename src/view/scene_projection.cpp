#include "view/scene_projection.h"

#include <cstdint>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "sim/truncate.h"
#include "sim/vector_helpers.h"
#include "view/camera.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr float drawn_ground_level = -2.0f;
constexpr int first_shadowed_vertex = 5;  // the tailplane's and then the wing's corners cast the shadow

// Ground points far out along the world axis on which the aircraft is farther from the eye.
constexpr Vector3 far_point_along_x{2000.0f, 1.0f, -2.0f};
constexpr Vector3 far_point_along_y{1.0f, 2000.0f, -2.0f};

// Horizon rows beyond this count as off the screen; rows from 351 up to it still split.
constexpr std::int32_t lowest_split_row = 480;

// The magnitude is taken in 64 bits, so a truncated coordinate of -2^31 stays non-negative.
std::int64_t truncated_magnitude(float coordinate) {
    const std::int64_t value = truncate_to_int32(coordinate);
    return value < 0 ? -value : value;
}

Vector3 body_to_world(const FlightState& state, const Vector3& body) {
    const double b0 = body.x;
    const double b1 = body.y;
    const double b2 = body.z;
    return Vector3{
        static_cast<float>(static_cast<double>(state.position.x) + b0 * state.side.x + b1 * state.forward.x +
                           b2 * state.up.x),
        static_cast<float>(static_cast<double>(state.position.y) + b0 * state.side.y + b1 * state.forward.y +
                           b2 * state.up.y),
        static_cast<float>(static_cast<double>(state.position.z) + b0 * state.side.z + b1 * state.forward.z +
                           b2 * state.up.z),
    };
}

void project_horizon(const Vector3& position, const CameraBasis& camera) {
    const bool along_x = truncated_magnitude(position.y) < truncated_magnitude(position.x);
    const Vector3& far_point = along_x ? far_point_along_x : far_point_along_y;
    const std::int32_t row = project_point(to_camera(far_point, camera)).y;
    if (row > lowest_split_row) {
        select_fill_colour(scene_colours.sky_colour);
        scene_view.horizon_row = 0;
    } else if (row < 0) {
        select_fill_colour(scene_colours.ground_colour);
        scene_view.horizon_row = 0;
    } else {
        // A horizon exactly on row 0 is kept as 0, which the renderer reads as no split and fills
        // with the last fill colour: a one-frame edge case that the surrounding code expects.
        scene_view.horizon_row = row;
    }
}

}  // namespace

void project_scene() {
    const FlightState& state = flight_state;

    for (int i = 0; i < shape_vertex_count; ++i) {
        scene_view.world_vertex[i] = body_to_world(state, aircraft_shape.vertex[i]);
    }
    for (int k = 0; k < shadow_point_count; ++k) {
        const Vector3& corner = scene_view.world_vertex[first_shadowed_vertex + k];
        scene_view.shadow_point[k] = Vector3{corner.x, corner.y, drawn_ground_level};
    }

    const double nose_distance = vector_length(scene_view.world_vertex[0]);
    scene_view.underside_seen = nose_distance > vector_length(scene_view.world_vertex[1]) ? 1 : 0;
    scene_view.nose_far = nose_distance > vector_length(scene_view.world_vertex[2]) ? 1 : 0;

    scene_view.camera = look_at_basis(state.position);
    const CameraBasis& camera = scene_view.camera;

    for (auto& marker : airfield_markers) {
        const Vector3 q = to_camera(marker.position, camera);
        if (q.z < 0.0f) {
            marker.screen.x = -1;
        } else {
            marker.screen = project_point(q);
        }
    }

    project_horizon(state.position, camera);

    for (int i = 0; i < shape_vertex_count; ++i) {
        scene_view.vertex_screen[i] = project_point(to_camera(scene_view.world_vertex[i], camera));
    }
    for (int k = 0; k < shadow_point_count; ++k) {
        scene_view.shadow_screen[k] = project_point(to_camera(scene_view.shadow_point[k], camera));
    }
}

}  // namespace avilo
