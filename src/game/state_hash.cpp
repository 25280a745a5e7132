/*
 * Reduces the flight's records to one 64-bit number, for telling whether two states are the same.
 * state_hash unpacks the records and passes them to the feed overloads with one shared Fnv1a; a
 * feed for a nested record calls further feeds until only numbers, flags and text bytes are left.
 * Each byte changes the running value that the next one meets, so the order of the calls and the
 * width of each number are part of the result. Reordering fields or changing a type therefore
 * gives other hashes for the same flight.
 */
#include "game/state_hash.h"

#include <bit>
#include <cstddef>
#include <initializer_list>

namespace avilo {
namespace {

// FNV-1a, 64 bits: each byte is folded in with an exclusive-or, then the product with the prime.
class Fnv1a {
public:
    void byte(std::uint8_t value) { hash_ = (hash_ ^ value) * prime; }
    // Shifting picks the bytes by value and not by their place in memory, so the machine's byte
    // order does not matter: 0x01020304 with 4 bytes goes in as 04, 03, 02, 01. The count may be 8
    // at most, as a shift by 64 or more is undefined.
    void bits(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    void number(std::uint32_t value) { bits(value, 4); }
    void number(std::int32_t value) { bits(static_cast<std::uint32_t>(value), 4); }
    // The bits count, not the numeric value: 0.0 and -0.0 compare equal but hash differently.
    void number(float value) { bits(std::bit_cast<std::uint32_t>(value), 4); }
    void number(double value) { bits(std::bit_cast<std::uint64_t>(value), 8); }
    void number(std::uint64_t value) { bits(value, 8); }
    // Kept apart from number because a bool passed there would be promoted to a 32-bit integer and
    // fed as four bytes instead of one.
    void flag(bool value) { byte(value ? 1 : 0); }
    void text(const char* bytes, int count) {
        for (int i = 0; i < count; ++i) {
            byte(static_cast<std::uint8_t>(bytes[i]));
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t prime = 0x100000001b3;
    // FNV's 64-bit start value, which is also the result when nothing has been fed.
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

// Each record is unpacked into all of its fields, so that a field added to it does not compile
// until its feed decides about it.

void feed(Fnv1a& h, const Vector3& v) {
    const auto& [x, y, z] = v;
    h.number(x);
    h.number(y);
    h.number(z);
}

void feed(Fnv1a& h, const ScreenPoint& p) {
    const auto& [x, y] = p;
    h.number(x);
    h.number(y);
}

// Feeds the elements in index order, without their count. Each element needs a feed of its own, so
// bare numbers, such as those in gust, are looped over with number instead. Feeds declared further
// down are still found, because the lookup at instantiation goes through Fnv1a's own namespace.
template <typename T, std::size_t n>
void feed(Fnv1a& h, const T (&items)[n]) {
    for (const T& item : items) {
        feed(h, item);
    }
}

void feed(Fnv1a& h, const FlightState& s) {
    const auto& [position, velocity, forward, side, up, speed, elevator, aileron, throttle, current_drag_coef,
                 saved_drag_coef, gravity_vector, airborne, crashed] = s;
    for (const Vector3& v : {position, velocity, forward, side, up}) {
        feed(h, v);
    }
    // A braced list compiles only when its entries share one type, so changing the type of a
    // single field here stops the build instead of quietly converting it.
    for (double value : {speed, elevator, aileron, throttle, current_drag_coef, saved_drag_coef}) {
        h.number(value);
    }
    feed(h, gravity_vector);
    h.number(airborne);
    h.number(crashed);
}

void feed(Fnv1a& h, const AircraftParams& p) {
    const auto& [thrust_coef, drag_coef, lift_coef, gravity, roll_coef, pitch_coef, view_scale, joystick_enabled,
                 joystick_throttle] = p;
    for (double value : {thrust_coef, drag_coef, lift_coef, gravity, roll_coef, pitch_coef, view_scale}) {
        h.number(value);
    }
    h.number(joystick_enabled);
    h.number(joystick_throttle);
}

void feed(Fnv1a& h, const AircraftShape& s) {
    const auto& [vertex] = s;
    feed(h, vertex);
}

void feed(Fnv1a& h, const AirfieldMarker& m) {
    const auto& [position, half_size, screen] = m;
    feed(h, position);
    h.number(half_size);
    feed(h, screen);
}

void feed(Fnv1a& h, const platform::JoystickCaps& c) {
    const auto& [x_min, x_max, y_min, y_max, z_min, z_max, num_axes, device] = c;
    for (std::uint32_t value : {x_min, x_max, y_min, y_max, z_min, z_max, num_axes, device}) {
        h.number(value);
    }
}

// The capabilities and device numbers count too, so two flights that match in everything else
// still hash differently when their sticks have different numbers.
void feed(Fnv1a& h, const JoystickState& j) {
    const auto& [joystick_caps, joy_x_range, joy_y_range, joy_scale_x, joy_scale_y, joy_scale_z, joy_x, joy_y, joy_z,
                 joy_button1_up, joy_button2_up, calibrated, calibrated_device] = j;
    feed(h, joystick_caps);
    h.number(joy_x_range);
    h.number(joy_y_range);
    h.number(joy_scale_x);
    h.number(joy_scale_y);
    h.number(joy_scale_z);
    h.number(joy_x);
    h.number(joy_y);
    h.number(joy_z);
    h.number(joy_button1_up);
    h.number(joy_button2_up);
    h.flag(calibrated);
    h.number(calibrated_device);
}

void feed(Fnv1a& h, const CameraBasis& b) {
    const auto& [right_axis, up_axis, view_axis] = b;
    feed(h, right_axis);
    feed(h, up_axis);
    feed(h, view_axis);
}

void feed(Fnv1a& h, const SceneView& v) {
    const auto& [camera, world_vertex, shadow_point, vertex_screen, shadow_screen, horizon_row, nose_far,
                 underside_seen] = v;
    feed(h, camera);
    feed(h, world_vertex);
    feed(h, shadow_point);
    feed(h, vertex_screen);
    feed(h, shadow_screen);
    h.number(horizon_row);
    h.number(nose_far);
    h.number(underside_seen);
}

void feed(Fnv1a& h, const InstrumentTexts& t) {
    const auto& [speed_text, altitude_text] = t;
    // The whole array goes in, including what lies behind the terminator, so bytes left there by a
    // longer earlier text change the hash even when the visible text is the same.
    h.text(speed_text, instrument_text_size);
    h.text(altitude_text, instrument_text_size);
}

void feed(Fnv1a& h, const DrawingSurface& s) {
    const auto& [page_flip, fill_colour] = s;
    h.number(page_flip);
    h.number(fill_colour);
}

void feed(Fnv1a& h, const SceneColours& c) {
    const auto& [sky_colour, ground_colour, line_colour] = c;
    h.number(sky_colour);
    h.number(ground_colour);
    h.number(line_colour);
}

void feed(Fnv1a& h, const AirState& a) {
    const auto& [started, random, gust, gust_keep, gust_mix, gust_turbulence, toward_x, toward_y, toward_from,
                 thermals, thermal_count, thermal_checked] = a;
    h.number(started);
    h.number(random);
    for (const double g : gust) {
        h.number(g);
    }
    h.number(gust_keep);
    h.number(gust_mix);
    h.number(gust_turbulence);
    h.number(toward_x);
    h.number(toward_y);
    h.number(toward_from);
    // The count goes in ahead of the thermals, although it follows them in the record, and so
    // marks how much comes next: a count of 2 is followed by two times six numbers.
    h.number(thermal_count);
    // Entries from thermal_count on are skipped, so leftovers in them do not matter. The second
    // bound keeps the reads inside the array if the count is too large; a negative count feeds no
    // thermal.
    for (std::int32_t i = 0; i < thermal_count && i < max_thermals; ++i) {
        const auto& [x, y, radius, strength, age, life] = thermals[i];
        for (const double v : {x, y, radius, strength, age, life}) {
            h.number(v);
        }
    }
    h.number(thermal_checked);
}

}  // namespace

std::uint64_t state_hash(const FlightRecords& records) {
    // The names bound here hide the globals of the same names, such as joystick_state, so the
    // feeds below read the records passed in and not the live ones.
    const auto& [flight_state, aircraft_params, aircraft_shape, saved_view_scale, airfield_markers, joystick_state,
                 scene_view, instrument_texts, drawing_surface, scene_colours,
                 // What the plane file's reader leaves beside the aircraft's values is not fed: the
                 // values it read are, and a recording holds the file's bytes in its header.
                 plane_file_values_read, plane_file_open_error, plane_file_bytes, auto_zoom, air_state] = records;
    Fnv1a h;
    feed(h, flight_state);
    feed(h, aircraft_params);
    feed(h, aircraft_shape);
    h.number(saved_view_scale);
    for (const AirfieldMarker& marker : airfield_markers) {
        feed(h, marker);
    }
    feed(h, joystick_state);
    feed(h, scene_view);
    feed(h, instrument_texts);
    feed(h, drawing_surface);
    feed(h, scene_colours);
    // The automatic zoom is fed only while it is on, so that a flight without it keeps the hashes
    // it always had.
    if (auto_zoom.on != 0) {
        h.number(auto_zoom.on);
        h.number(auto_zoom.least_scale);
        h.number(auto_zoom.scale_per_distance);
    }
    // The air is fed only once moving air has started it, so that a flight in still air keeps
    // the hashes it always had.
    if (air_state.started != 0) {
        feed(h, air_state);
    }
    return h.value();
}

// Reads the live records field by field without a lock, so nothing may change them during the
// call.
std::uint64_t state_hash() { return state_hash(world.flight); }

}  // namespace avilo
