#include "aircraft/aircraft_setup.h"

#include "aircraft/airfield_markers.h"
#include "aircraft/plane_file.h"
#include "base/ground_contact.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double glider_thrust_limit = 0.002;  // a thrust_coef up to this is a glider
constexpr double glider_view_scale = 1024.0;

// What the set-up derives from the values just read: the shape, the gravity vector and the saved
// coefficients.
void derive_from_plane_values() {
    const double w = wing_half_span(aircraft_params.lift_coef);
    const auto fin = static_cast<float>(at_least_tenth(w * 0.25));
    const auto tail = static_cast<float>(at_least_tenth(w * 0.36));
    const auto wing = static_cast<float>(w);
    const auto wing_left = static_cast<float>(-w);
    aircraft_shape = AircraftShape{{
        {0.0f, 0.6f, 0.0f},           // fuselage: nose, top
        {0.0f, 0.6f, -0.15f},         // fuselage: nose, bottom
        {0.0f, -0.6f, 0.0f},          // fuselage tail and fin, rear foot
        {0.0f, -0.6f, fin},           // fin, top
        {0.0f, -0.45f, 0.0f},         // fin, front foot
        {tail, -0.45f, 0.0f},         // tailplane
        {tail, -0.6f, 0.0f},          // tailplane
        {-tail, -0.6f, 0.0f},         // tailplane
        {-tail, -0.45f, 0.0f},        // tailplane
        {wing_left, 0.3f, 0.0f},      // wing, front edge
        {wing, 0.3f, 0.0f},           // wing, front edge
        {wing, 0.0f, 0.0f},           // wing, rear edge
        {wing_left, 0.0f, 0.0f},      // wing, rear edge
    }};

    flight_state.gravity_vector = Vector3{0.0f, 0.0f, static_cast<float>(-aircraft_params.gravity)};
    flight_state.saved_drag_coef = aircraft_params.drag_coef;
    saved_view_scale = aircraft_params.view_scale;
    flight_state.airborne = 0;
}

}  // namespace

double at_least_tenth(double value) { return value >= 0.1 ? value : 0.1; }

double wing_half_span(double lift_coef) {
    if (lift_coef > 0.001) {
        return (lift_coef - 0.001) * 4000.0 * 0.6;
    }
    if (lift_coef == 0.001) {
        return 0.6;
    }
    return (lift_coef - 0.001) * 8000.0 * 0.6;
}

bool set_up_aircraft(const char* file_name) {
    if (!read_plane_file(file_name)) {
        return false;
    }
    derive_from_plane_values();
    return true;
}

void set_up_aircraft_from_bytes(const PlaneFileBytes& bytes) {
    read_plane_bytes(bytes);
    derive_from_plane_values();
}

Vector3 launch_position() {
    if (aircraft_params.thrust_coef > glider_thrust_limit) {
        return Vector3{4.5f, -4.0f, ground_contact_height};
    }
    return Vector3{4.5f, 0.0f, -1.2f};
}

void launch_aircraft() {
    // Counted for the status bar, which tells a restart by it; the flight's records do not hold it.
    frame_clock.facts.launches.fetch_add(1, std::memory_order_relaxed);
    FlightState& s = flight_state;
    s.forward = Vector3{0.0f, 1.0f, 0.0f};
    s.side = Vector3{1.0f, 0.0f, 0.0f};
    s.up = Vector3{0.0f, 0.0f, 1.0f};
    s.position = launch_position();
    s.velocity.y = 0.01f;
    s.velocity.z = 0.0f;
    if (aircraft_params.thrust_coef > glider_thrust_limit) {
        s.velocity.x = 0.0f;
        s.throttle = 0.0;
    } else {
        s.velocity.x = 0.1f;
        s.throttle = 1.0;
        saved_view_scale = glider_view_scale;
    }
    s.current_drag_coef = s.saved_drag_coef;
    aircraft_params.view_scale = saved_view_scale;
    s.aileron = 0.0;
    s.elevator = 0.0;
    s.crashed = 0;
    update_marker_sizes();
}

}  // namespace avilo
