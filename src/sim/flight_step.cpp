#include "sim/flight_step.h"

#include <cmath>

#include "base/ground_contact.h"
#include "sim/vector_helpers.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr double ground_drag_coef = 0.03;  // drag coefficient while rolling
constexpr double crash_drag_factor = 10.0;
constexpr double crash_aileron = 1.0;

// Each component is the double product rounded to float, as every stored force is.
Vector3 scaled(double factor, const Vector3& v) {
    return Vector3{static_cast<float>(factor * v.x), static_cast<float>(factor * v.y),
                   static_cast<float>(factor * v.z)};
}

// The new velocity component: the six float terms added left to right in double, rounded once.
float velocity_sum(float gravity, float elevator, float lift, float drag, float thrust, float velocity) {
    const double sum = static_cast<double>(gravity) + elevator + lift + drag + thrust + velocity;
    return static_cast<float>(sum);
}

}  // namespace

bool ends_on_ground(double zsum) { return zsum < ground_contact_level; }

bool normalize_axis(const Vector3& v, Vector3& out) {
    const double n = vector_length(v);
    if (!(n > 0.0 && std::isfinite(n))) {
        return false;
    }
    vector_divide(v, n, out);
    return true;
}

void flight_step() {
    FlightState& s = flight_state;
    const AircraftParams& p = aircraft_params;

    const double thrust_force = s.throttle * p.thrust_coef;
    const Vector3 thrust = scaled(thrust_force, s.forward);

    s.speed = vector_length(s.velocity);

    const double lift_force = s.speed * p.lift_coef;
    const Vector3 lift = scaled(lift_force, s.up);

    const double drag_force = s.speed * s.current_drag_coef;
    const Vector3 drag{static_cast<float>(-static_cast<double>(s.forward.x) * drag_force),
                       static_cast<float>(-static_cast<double>(s.forward.y) * drag_force),
                       static_cast<float>(-static_cast<double>(s.forward.z) * drag_force)};

    const double elevator_force = -((s.elevator * p.pitch_coef) * s.speed);
    const Vector3 elevator = scaled(elevator_force, s.up);

    const Vector3& g = s.gravity_vector;
    Vector3 next{velocity_sum(g.x, elevator.x, lift.x, drag.x, thrust.x, s.velocity.x),
                 velocity_sum(g.y, elevator.y, lift.y, drag.y, thrust.y, s.velocity.y),
                 velocity_sum(g.z, elevator.z, lift.z, drag.z, thrust.z, s.velocity.z)};

    s.position.x = static_cast<float>(static_cast<double>(s.position.x) + next.x);
    s.position.y = static_cast<float>(static_cast<double>(s.position.y) + next.y);
    const double zsum = static_cast<double>(s.position.z) + next.z;
    s.position.z = static_cast<float>(zsum);

    if (ends_on_ground(zsum)) {
        s.position.z = ground_contact_height;
        s.airborne = 0;
        if (next.z < crash_sink_rate && s.crashed == 0) {
            s.elevator = 0.0;
            s.aileron = crash_aileron;
            s.throttle = 0.0;
            s.current_drag_coef = s.current_drag_coef * crash_drag_factor;
            s.crashed = 1;
        }
        if (s.crashed == 0) {
            next.z = 0.0f;
            s.current_drag_coef = ground_drag_coef;
        }
    } else if (s.airborne == 0) {
        s.airborne = 1;
        s.current_drag_coef = s.saved_drag_coef;
    }

    // A normalisation of a zero (or non-finite) length would leave undefined axes for this and
    // every later step, so such a step keeps all three previous axes and moves on.
    Vector3 forward;
    Vector3 side;
    Vector3 up;
    Vector3 scratch;
    bool axes_defined = normalize_axis(next, forward);
    if (axes_defined) {
        vector_cross(forward, s.up, scratch);
        axes_defined = normalize_axis(scratch, side);
    }
    if (axes_defined && s.aileron != 0.0) {
        const double bank = (s.aileron * p.roll_coef) * s.speed;
        scratch.x = static_cast<float>(bank * s.up.x + side.x);
        scratch.y = static_cast<float>(bank * s.up.y + side.y);
        scratch.z = static_cast<float>(bank * s.up.z + side.z);
        axes_defined = normalize_axis(scratch, side);
    }
    if (axes_defined) {
        vector_cross(side, forward, scratch);
        axes_defined = normalize_axis(scratch, up);
    }
    if (axes_defined) {
        s.forward = forward;
        s.side = side;
        s.up = up;
    }

    s.velocity = next;
}

}  // namespace avilo
