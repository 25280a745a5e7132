/*
 * Reduces the program's state to one 64-bit number, so that two runs can be compared by it.
 * take_state_snapshot copies the global records, and state_hash then feeds chosen fields of the
 * copy, in a fixed order, through a single Fnv1a object. The feed functions each handle one record
 * and share that running hash, so every field affects what follows it.
 */
#include "app/state_hash.h"

#include <bit>
#include <initializer_list>

namespace avilo {
namespace {

// FNV-1a, 64 bits: each byte is folded in with an exclusive-or, then the product with the prime.
class Fnv1a {
public:
    // The product is unsigned and wraps modulo 2 to the 64th, which the algorithm relies on.
    void byte(std::uint8_t value) { hash_ = (hash_ ^ value) * prime; }
    // Takes the low byte first by shifting, so the byte order of the machine does not matter:
    // 0x0102 over 4 bytes goes in as 02, 01, 00, 00.
    void bits(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    void number(std::uint32_t value) { bits(value, 4); }
    void number(std::int32_t value) { bits(static_cast<std::uint32_t>(value), 4); }
    // Floating-point values go in by their bit pattern, with no tolerance: a difference in the
    // last bit changes the input, and 0.0 and -0.0 are different although they compare equal.
    void number(float value) { bits(std::bit_cast<std::uint32_t>(value), 4); }
    void number(double value) { bits(std::bit_cast<std::uint64_t>(value), 8); }
    void flag(bool value) { byte(value ? 1 : 0); }
    // Takes count bytes without stopping at a terminator, so characters left behind it in the
    // buffer enter the hash too.
    void text(const char* bytes, int count) {
        for (int i = 0; i < count; ++i) {
            byte(static_cast<std::uint8_t>(bytes[i]));
        }
    }
    void vector(const Vector3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    void point(const ScreenPoint& p) {
        number(p.x);
        number(p.y);
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t prime = 0x100000001b3;
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

// Fields are fed one by one rather than as raw memory, which keeps padding bytes out. Adding,
// dropping or reordering a field gives other hashes for the same state, so values stored earlier
// would no longer match; the same holds for the other feed functions.
void feed(Fnv1a& h, const FlightState& s) {
    h.vector(s.position);
    h.vector(s.velocity);
    h.vector(s.forward);
    h.vector(s.side);
    h.vector(s.up);
    h.number(s.speed);
    h.number(s.elevator);
    h.number(s.aileron);
    h.number(s.throttle);
    h.number(s.current_drag_coef);
    h.number(s.saved_drag_coef);
    h.vector(s.gravity_vector);
    h.number(s.airborne);
    h.number(s.crashed);
}

void feed(Fnv1a& h, const AircraftParams& p) {
    for (double value : {p.thrust_coef, p.drag_coef, p.lift_coef, p.gravity, p.roll_coef, p.pitch_coef, p.view_scale}) {
        h.number(value);
    }
    h.number(p.joystick_enabled);
    h.number(p.joystick_throttle);
}

void feed(Fnv1a& h, const JoystickState& j) {
    const platform::JoystickCaps& c = j.joystick_caps;
    // The braces need one common type, here std::uint32_t, and each value therefore goes in as 4
    // bytes.
    for (std::uint32_t value : {c.x_min, c.x_max, c.y_min, c.y_max, c.z_min, c.z_max, c.num_axes, c.device}) {
        h.number(value);
    }
    h.number(j.joy_x_range);
    h.number(j.joy_y_range);
    h.number(j.joy_scale_x);
    h.number(j.joy_scale_y);
    h.number(j.joy_scale_z);
    h.number(j.joy_x);
    h.number(j.joy_y);
    h.number(j.joy_z);
    h.number(j.joy_button1_up);
    h.number(j.joy_button2_up);
    h.flag(j.calibrated);
    h.number(j.calibrated_device);
}

void feed(Fnv1a& h, const SceneView& v) {
    h.vector(v.camera.right_axis);
    h.vector(v.camera.up_axis);
    h.vector(v.camera.view_axis);
    for (const Vector3& vertex : v.world_vertex) {
        h.vector(vertex);
    }
    for (const Vector3& point : v.shadow_point) {
        h.vector(point);
    }
    for (const ScreenPoint& point : v.vertex_screen) {
        h.point(point);
    }
    for (const ScreenPoint& point : v.shadow_screen) {
        h.point(point);
    }
    h.number(v.horizon_row);
    h.number(v.nose_far);
    h.number(v.underside_seen);
}

}  // namespace

// Takes no lock itself: with the frame clock running, the caller has to keep ticks out, or the
// copy may mix records from two ticks.
void take_state_snapshot(StateSnapshot& snapshot) {
    snapshot.flight = flight_state;
    snapshot.params = aircraft_params;
    snapshot.shape = aircraft_shape;
    snapshot.saved_view_scale = saved_view_scale;
    snapshot.markers = airfield_markers;
    snapshot.joystick = joystick_state;
    snapshot.scene = scene_view;
    snapshot.texts = instrument_texts;
    snapshot.surface = drawing_surface;
    snapshot.colours = scene_colours;
}

// Reads the snapshot alone, never the global records, so the flight may go on meanwhile. Each call
// begins with a fresh hash, and equal field values give equal results.
std::uint64_t state_hash(const StateSnapshot& snapshot) {
    Fnv1a h;
    feed(h, snapshot.flight);
    feed(h, snapshot.params);
    for (const Vector3& vertex : snapshot.shape.vertex) {
        h.vector(vertex);
    }
    h.number(snapshot.saved_view_scale);
    for (const AirfieldMarker& marker : snapshot.markers) {
        h.vector(marker.position);
        h.number(marker.half_size);
        h.point(marker.screen);
    }
    feed(h, snapshot.joystick);
    feed(h, snapshot.scene);
    // The whole buffer counts, not just the visible text.
    h.text(snapshot.texts.speed_text, instrument_text_size);
    h.text(snapshot.texts.altitude_text, instrument_text_size);
    // Of the surface, just these two fields enter the hash; a difference in its created field, for
    // one, does not show.
    h.number(snapshot.surface.page_flip);
    h.number(snapshot.surface.fill_colour);
    h.number(snapshot.colours.sky_colour);
    h.number(snapshot.colours.ground_colour);
    h.number(snapshot.colours.line_colour);
    return h.value();
}

// Hashes the records as they are now, under the same condition as take_state_snapshot.
std::uint64_t state_hash() {
    StateSnapshot snapshot;
    take_state_snapshot(snapshot);
    return state_hash(snapshot);
}

}  // namespace avilo
