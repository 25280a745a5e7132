#include "sim/flight_step.h"

#include <cmath>

#include "base/ground_contact.h"
#include "sim/air.h"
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

namespace {

// The new velocity over the ground: thrust, lift, drag, the elevator's force and gravity added to
// the velocity. Lift and the elevator's force grow with the speed through the air, the drag with
// drag_speed.
Vector3 new_velocity(double drag_speed) {
    const FlightState& s = flight_state;
    const AircraftParams& p = aircraft_params;

    const double thrust_force = s.throttle * p.thrust_coef;
    const Vector3 thrust = scaled(thrust_force, s.forward);

    const double lift_force = s.speed * p.lift_coef;
    const Vector3 lift = scaled(lift_force, s.up);

    const double drag_force = drag_speed * s.current_drag_coef;
    const Vector3 drag{static_cast<float>(-static_cast<double>(s.forward.x) * drag_force),
                       static_cast<float>(-static_cast<double>(s.forward.y) * drag_force),
                       static_cast<float>(-static_cast<double>(s.forward.z) * drag_force)};

    const double elevator_force = -((s.elevator * p.pitch_coef) * s.speed);
    const Vector3 elevator = scaled(elevator_force, s.up);

    const Vector3& g = s.gravity_vector;
    return Vector3{velocity_sum(g.x, elevator.x, lift.x, drag.x, thrust.x, s.velocity.x),
                   velocity_sum(g.y, elevator.y, lift.y, drag.y, thrust.y, s.velocity.y),
                   velocity_sum(g.z, elevator.z, lift.z, drag.z, thrust.z, s.velocity.z)};
}

// Moves the position by the new velocity and puts the model on the ground when it ends below
// the contact level, where a touchdown faster than the crash sink rate over the ground crashes
// it and any other stops its sinking. Returns true when the step ended on the ground.
bool move_and_touch_down(Vector3& next) {
    FlightState& s = flight_state;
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
        return true;
    }
    if (s.airborne == 0) {
        s.airborne = 1;
        s.current_drag_coef = s.saved_drag_coef;
    }
    return false;
}

// Turns the axes to the heading, banked by the aileron.
void turn_axes(const Vector3& heading) {
    FlightState& s = flight_state;
    const AircraftParams& p = aircraft_params;
    // A normalisation of a zero (or non-finite) length would leave undefined axes for this and
    // every later step, so such a step keeps all three previous axes and moves on.
    Vector3 forward;
    Vector3 side;
    Vector3 up;
    Vector3 scratch;
    bool axes_defined = normalize_axis(heading, forward);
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
}

// The step in still air: the forces and the turning of the axes work on the velocity, which is
// the velocity over the ground and through the air alike.
void still_air_step() {
    FlightState& s = flight_state;
    s.speed = vector_length(s.velocity);
    Vector3 next = new_velocity(s.speed);
    move_and_touch_down(next);
    turn_axes(next);
    s.velocity = next;
}

// a - b, each component the double difference rounded to float.
Vector3 difference(const Vector3& a, const Vector3& b) {
    return Vector3{static_cast<float>(static_cast<double>(a.x) - b.x), static_cast<float>(static_cast<double>(a.y) - b.y),
                   static_cast<float>(static_cast<double>(a.z) - b.z)};
}

// The step in moving air. The velocity stays the velocity over the ground, which moves the
// position; in the air the forces and the turning of the axes work on the velocity through the
// air, the ground velocity less the air's. On the ground the wheels hold the model: the axes
// follow the ground velocity, and the drag in force (the rolling drag) works on it, so that a
// model at rest stays where it is in any wind too light to lift it. The model flies in the air as
// the step before left it, and the air then moves on by a step.
void moving_air_step() {
    FlightState& s = flight_state;
    const AirSettings& settings = flight_settings.air;

    if (air_state.started == 0) {
        start_air(settings, air_state);
    }
    const Vector3 air = air_velocity_at(settings, air_state, s.position.x, s.position.y, s.position.z);
    // Rolling: the last step ended on the ground, or a launch put the model there (a glider's
    // launch in the air leaves the flag of the flight before it).
    const bool rolling = s.airborne == 0 && s.position.z <= ground_contact_height;

    s.speed = vector_length(difference(s.velocity, air));
    Vector3 next = new_velocity(rolling ? vector_length(s.velocity) : s.speed);
    const bool on_ground = move_and_touch_down(next);
    turn_axes(on_ground ? next : difference(next, air));
    s.velocity = next;

    // The air moves on last, so that working out the next step's air takes nothing from this
    // step's flight and runs beside it.
    advance_air(settings, air_state);
}

}  // namespace

void flight_step() {
    if (air_is_still(flight_settings.air)) {
        still_air_step();
    } else {
        moving_air_step();
    }
}

}  // namespace avilo
