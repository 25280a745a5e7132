/*
 * Formats the flight as CSV text: one header line, then a row from the program's global state each
 * time it is asked. Header and row are built apart, and only their order ties a value to its name,
 * so a column added to one needs the same place in the other. Both take the optional columns in
 * the order air, scene, and must be given the same CsvColumns for one output. Rows are appended to
 * the caller's string, which decides when to write it out.
 */
#include "fly/csv_row.h"

#include <cstdio>
#include <cstring>

#include "aircraft/aircraft_setup.h"
#include "aircraft/airfield_markers.h"
#include "sim/air.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

// These 33 names match, one for one, what append_csv_row writes before its optional parts; each
// vector takes three of them.
constexpr const char* state_columns =
    "tick,step,pos_x,pos_y,pos_z,vel_x,vel_y,vel_z,fwd_x,fwd_y,fwd_z,side_x,side_y,side_z,up_x,up_y,up_z,"
    "speed,elevator,aileron,throttle,drag,airborne,crashed,view_scale,"
    "horizon_row,fill_colour,nose_far,underside_seen,speed_text,altitude_text,joystick_enabled,joystick_throttle";

// Each append starts with the comma that separates it from the column before.
void append_float(std::string& out, float value) {
    // Nine significant digits are enough to read the same float back: 0.1f is written as
    // 0.100000001.
    char text[48];
    std::snprintf(text, sizeof text, ",%.9g", static_cast<double>(value));
    out += text;
}

// A double needs 17 significant digits to be read back exactly, so 0.1 is written as
// 0.10000000000000001.
void append_double(std::string& out, double value) {
    char text[48];
    std::snprintf(text, sizeof text, ",%.17g", value);
    out += text;
}

// Takes long long so that the narrower integers widen without loss; its longest value, 20
// characters with the sign, fits with the comma and the terminator.
void append_int(std::string& out, long long value) {
    char text[32];
    std::snprintf(text, sizeof text, ",%lld", value);
    out += text;
}

// Any value but 0 is written as 1, so the column holds only 0 or 1.
void append_flag(std::string& out, std::int32_t flag) { out += flag != 0 ? ",1" : ",0"; }

// Writes x, y, z in the order of the header's _x, _y, _z names.
void append_vector(std::string& out, const Vector3& v) {
    append_float(out, v.x);
    append_float(out, v.y);
    append_float(out, v.z);
}

// The texts hold only the fixed words, blanks and digits, so no quote needs doubling.
void append_text(std::string& out, const char (&text)[instrument_text_size]) {
    // The quotes keep the blanks of a text inside its field.
    out += ",\"";
    // The length is bounded by the array, so a text that fills it without a terminating zero is
    // not read past its end.
    out.append(text, strnlen(text, instrument_text_size));
    out += '"';
}

// Gives x before y, as append_point_columns names them.
void append_point(std::string& out, const ScreenPoint& point) {
    append_int(out, point.x);
    append_int(out, point.y);
}

// Names count points from 0: "vs" with a count of 2 gives ",vs0_x,vs0_y,vs1_x,vs1_y". The buffer
// is just wide enough for a two-letter prefix with the longest int index, 30 characters and the
// terminator; a longer prefix needs a new look at its size.
void append_point_columns(std::string& out, const char* prefix, int count, bool with_half) {
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, ",%s%d_x,%s%d_y", prefix, i, prefix, i);
        out += name;
        // The half size follows its own point, as in ",mk0_x,mk0_y,mk0_half", since the row writes
        // it marker by marker.
        if (with_half) {
            std::snprintf(name, sizeof name, ",%s%d_half", prefix, i);
            out += name;
        }
    }
}

}  // namespace

// The counts given for the scene's points must equal the lengths of the arrays that append_csv_row
// walks, or the names and values drift apart.
std::string csv_header(const CsvColumns& columns) {
    std::string out = state_columns;
    if (columns.air) {
        out += ",air_x,air_y,air_z";
    }
    if (columns.scene) {
        append_point_columns(out, "vs", shape_vertex_count, false);
        append_point_columns(out, "ss", shadow_point_count, false);
        append_point_columns(out, "mk", marker_count, true);
    }
    return out + '\n';
}

// Reads the globals at the moment of the call, so it has to run after the step or tick it
// describes and before the next one changes them.
void append_csv_row(std::string& out, std::uint32_t tick, std::uint32_t step, const CsvColumns& columns) {
    const FlightState& s = flight_state;
    char numbers[32];
    // The first column has no comma before it, so tick and step are written here and not through
    // append_int, which would start the row with an empty field.
    std::snprintf(numbers, sizeof numbers, "%u,%u", static_cast<unsigned>(tick), static_cast<unsigned>(step));
    out += numbers;
    append_vector(out, s.position);
    append_vector(out, s.velocity);
    append_vector(out, s.forward);
    append_vector(out, s.side);
    append_vector(out, s.up);
    append_double(out, s.speed);
    append_double(out, s.elevator);
    append_double(out, s.aileron);
    append_double(out, s.throttle);
    append_double(out, s.current_drag_coef);
    append_flag(out, s.airborne);
    append_flag(out, s.crashed);
    append_double(out, aircraft_params.view_scale);
    append_int(out, scene_view.horizon_row);
    append_int(out, drawing_surface.fill_colour);
    append_flag(out, scene_view.nose_far);
    append_flag(out, scene_view.underside_seen);
    append_text(out, instrument_texts.speed_text);
    append_text(out, instrument_texts.altitude_text);
    append_flag(out, aircraft_params.joystick_enabled);
    append_flag(out, aircraft_params.joystick_throttle);
    // The air is looked up at the model's present position, the same one the pos columns of this
    // row give.
    if (columns.air) {
        const Vector3& p = s.position;
        append_vector(out, air_velocity_at(flight_settings.air, air_state, p.x, p.y, p.z));
    }
    // Vertices, shadow points and markers come in the order of the header's vs, ss and mk names.
    if (columns.scene) {
        for (const ScreenPoint& point : scene_view.vertex_screen) {
            append_point(out, point);
        }
        for (const ScreenPoint& point : scene_view.shadow_screen) {
            append_point(out, point);
        }
        // Three values a marker, which is why the header asks for the half column with mk alone.
        for (const AirfieldMarker& marker : airfield_markers) {
            append_point(out, marker.screen);
            append_int(out, marker.half_size);
        }
    }
    out += '\n';
}

}  // namespace avilo::tool
