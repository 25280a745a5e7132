#include "view/camera.h"

#include <cmath>

#include "aircraft/airfield_markers.h"
#include "sim/truncate.h"
#include "sim/vector_helpers.h"
#include "world/world.h"

namespace avilo {
namespace {

// The model's own rounded angles; they are not full-precision multiples of pi.
constexpr double quarter_turn = 1.5707963;
constexpr double three_quarter_turn = 4.7123889000000005;  // 3 * 1.5707963 in double
constexpr double half_turn = 3.1415926;
constexpr double full_turn = 6.2831852;

// Stands in for a target x of zero, so the horizontal distance of the target is never zero.
constexpr float off_axis_x = 0.000001f;

constexpr double screen_centre_x = 320.0;
constexpr double screen_centre_y = 110.0;
constexpr double vertical_factor = -0.72916666;  // turns "up" into rows, which grow downwards

constexpr double reset_view_scale = 256.0;
constexpr double zoom_in_factor = 1.1;
constexpr double zoom_out_factor = 0.9090909090909091;

// The automatic zoom keeps the model's widest half at least this many logical units across, so
// that its wings span about a tenth of the picture's width.
constexpr double readable_half_width = 32.0;
// The half-width taken for a model whose vertices all lie on its centre line.
constexpr double least_half_width = 0.001;

double model_half_width() {
    double widest = least_half_width;
    for (const Vector3& vertex : aircraft_shape.vertex) {
        widest = std::fmax(widest, std::fabs(static_cast<double>(vertex.x)));
    }
    return widest;
}

// View_scale as the automatic zoom has it: never below the least scale, and growing with the
// distance so that the projected half-width, view_scale * width / distance, stays readable.
double auto_zoom_scale() {
    const double wanted = auto_zoom.scale_per_distance * vector_length(flight_state.position);
    return std::fmax(auto_zoom.least_scale, wanted);
}

}  // namespace

double direction_angle(double a, double b) {
    if (a == 0.0) {
        return b >= 0.0 ? quarter_turn : three_quarter_turn;
    }
    const double t = std::atan(b / a);
    if (a < 0.0 && b < 0.0) {
        return t + half_turn;
    }
    if (t < 0.0 && b >= 0.0) {
        return t + half_turn;
    }
    if (t < 0.0) {
        return t + full_turn;
    }
    return t;
}

CameraBasis look_at_basis(const Vector3& target) {
    const double x = target.x == 0.0f ? static_cast<double>(off_axis_x) : static_cast<double>(target.x);
    const double y = target.y;
    const double z = target.z;

    const double yaw = direction_angle(y, -x);
    const double h = std::sqrt(x * x + y * y);
    const double pitch = direction_angle(-z, h);

    const double sin_yaw = std::sin(yaw);
    const double cos_yaw = std::cos(yaw);
    // Only the pitch terms are rounded to the stored precision before they are multiplied.
    const double sin_pitch = static_cast<float>(std::sin(pitch));
    const double cos_pitch = static_cast<float>(std::cos(pitch));

    CameraBasis basis;
    basis.right_axis = Vector3{static_cast<float>(cos_yaw), static_cast<float>(sin_yaw), 0.0f};
    basis.up_axis = Vector3{static_cast<float>(-cos_pitch * sin_yaw), static_cast<float>(cos_pitch * cos_yaw),
                            static_cast<float>(sin_pitch)};
    basis.view_axis = Vector3{static_cast<float>(-sin_pitch * sin_yaw), static_cast<float>(sin_pitch * cos_yaw),
                              static_cast<float>(-cos_pitch)};
    return basis;
}

Vector3 to_camera(const Vector3& point, const CameraBasis& basis) {
    const double m0 = basis.right_axis.x;
    const double m1 = basis.right_axis.y;
    const double m2 = basis.right_axis.z;
    const double m3 = basis.up_axis.x;
    const double m4 = basis.up_axis.y;
    const double m5 = basis.up_axis.z;
    const double m6 = basis.view_axis.x;
    const double m7 = basis.view_axis.y;
    const double m8 = basis.view_axis.z;
    const double vx = point.x;
    const double vy = point.y;
    const double vz = point.z;

    const double det = m0 * (m4 * m8 - m5 * m7) - m3 * (m1 * m8 - m2 * m7) + m6 * (m1 * m5 - m2 * m4);
    const double c0 = (vx * (m4 * m8 - m5 * m7) - m3 * (m8 * vy - m7 * vz) + m6 * (m5 * vy - m4 * vz)) / det;
    const double c1 = (m0 * (m8 * vy - m7 * vz) - vx * (m1 * m8 - m2 * m7) + m6 * (m1 * vz - m2 * vy)) / det;
    const double c2 = (m0 * (m4 * vz - m5 * vy) - m3 * (m1 * vz - m2 * vy) + vx * (m1 * m5 - m2 * m4)) / det;
    return Vector3{static_cast<float>(c0), static_cast<float>(c1), static_cast<float>(c2)};
}

ScreenPoint project_point(const Vector3& camera_point) {
    const double d = camera_point.z / aircraft_params.view_scale;
    const double across = camera_point.x;
    const double up = camera_point.y;
    return ScreenPoint{truncate_to_int32(across / d + screen_centre_x),
                       truncate_to_int32((up / d) * vertical_factor + screen_centre_y)};
}

void zoom(std::int32_t mode) {
    if (auto_zoom.on != 0) {
        if (mode == zoom_reset) {
            auto_zoom.least_scale = reset_view_scale;
            auto_zoom.scale_per_distance = readable_half_width / model_half_width();
        } else if (mode == zoom_in) {
            auto_zoom.least_scale = auto_zoom.least_scale * zoom_in_factor;
            auto_zoom.scale_per_distance = auto_zoom.scale_per_distance * zoom_in_factor;
        } else if (mode == zoom_out) {
            auto_zoom.least_scale = auto_zoom.least_scale * zoom_out_factor;
            auto_zoom.scale_per_distance = auto_zoom.scale_per_distance * zoom_out_factor;
        }
        aircraft_params.view_scale = auto_zoom_scale();
        update_marker_sizes();
        return;
    }
    if (mode == zoom_reset) {
        aircraft_params.view_scale = reset_view_scale;
    } else if (mode == zoom_in) {
        aircraft_params.view_scale = aircraft_params.view_scale * zoom_in_factor;
    } else if (mode == zoom_out) {
        aircraft_params.view_scale = aircraft_params.view_scale * zoom_out_factor;
    }
    update_marker_sizes();
}

void switch_auto_zoom() {
    if (auto_zoom.on != 0) {
        aircraft_params.view_scale = auto_zoom.least_scale;
        auto_zoom = AutoZoom{};
    } else {
        auto_zoom.on = 1;
        auto_zoom.least_scale = aircraft_params.view_scale;
        auto_zoom.scale_per_distance = readable_half_width / model_half_width();
        aircraft_params.view_scale = auto_zoom_scale();
    }
    update_marker_sizes();
}

void auto_zoom_step() {
    if (auto_zoom.on != 0) {
        aircraft_params.view_scale = auto_zoom_scale();
        update_marker_sizes();
    }
}

}  // namespace avilo
