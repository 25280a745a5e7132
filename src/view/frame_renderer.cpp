/*
 * Paints a frame from back to front out of values that were projected beforehand. Nothing here
 * tests depth, so what is drawn later covers what was drawn earlier, both among the layers of
 * render_frame and among the faces of the model. The drawing helpers read the shared scene, flight
 * and marker records and do not change them. Each helper selects the colours it needs, because the
 * selection carries over from one to the next.
 */
#include "view/frame_renderer.h"

#include <cstdint>

#include "aircraft/airfield_markers.h"
#include "base/logical_screen.h"
#include "platform/surface.h"
#include "sim/truncate.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "view/thermal_markers.h"
#include "view/wind_sock.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr std::int32_t horizon_line_colour = 8;
constexpr std::int32_t instrument_colour = 4;
constexpr std::int32_t box_fill_colour = 1;
constexpr std::int32_t red = 4;
constexpr std::int32_t white = 15;

constexpr std::int32_t pole_length = 50;
constexpr std::int32_t shadow_row_limit = 480;  // shadow rows must lie strictly between 0 and this

constexpr std::int32_t stick_centre_column = 340;
constexpr std::int32_t stick_centre_row = 20;

// Sums of screen values wrap as 32-bit integers do, instead of overflowing.
std::int32_t wrapping_sum(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(a + b); }

enum class Face { fuselage, fin, tailplane, wing };

struct PaintedFace {
    Face face;
    std::int32_t brush;  // colour index of the fill
};

// Faces may share vertices: vertex 2 is both the last corner of the fuselage and the first of the
// fin.
struct FaceCorners {
    std::int32_t first;  // index of the first vertex in vertex_screen
    std::int32_t count;  // number of corners, consecutive vertices
};

// Indexed by the value of Face, so the rows must stay in the order of that enum.
constexpr FaceCorners face_corners[] = {
    {0, 3},  // fuselage
    {2, 3},  // fin
    {5, 4},  // tailplane
    {9, 4},  // wing
};

// The three tables list the faces from the first painted to the last, which ends up on top. Flying
// away, the wing is painted before the tail; coming closer, it is painted last.
constexpr PaintedFace seen_from_above_flying_away[] = {
    {Face::fuselage, red}, {Face::wing, white}, {Face::tailplane, white}, {Face::fin, red}};
constexpr PaintedFace seen_from_above_coming_closer[] = {
    {Face::fuselage, red}, {Face::tailplane, white}, {Face::fin, red}, {Face::wing, white}};
constexpr PaintedFace seen_from_underneath[] = {
    {Face::wing, red}, {Face::fin, red}, {Face::tailplane, red}, {Face::fuselage, red}};

void draw_sky_and_ground() {
    const std::int32_t row = scene_view.horizon_row;
    // Row 0 means that no horizon splits the picture. The fill colour was already set to sky or
    // ground when the horizon was projected.
    if (row == 0) {
        fill_screen();
    } else if (scene_colours.sky_colour == scene_colours.ground_colour) {
        fill_screen();
        select_colour(horizon_line_colour);
        draw_line(0, row, logical_width, row);
    } else {
        select_colour(scene_colours.sky_colour);
        draw_rectangle(0, 0, logical_width, row);
        select_colour(scene_colours.ground_colour);
        draw_rectangle(0, row, logical_width, logical_height);
    }
}

void draw_instruments() {
    select_colour(instrument_colour);
    // The bar starts at column 10 and grows with the throttle: 0.5 gives 100 + 10, so it ends at
    // column 110.
    draw_line(10, 10, wrapping_sum(truncate_to_int32(flight_state.throttle * 200.0), 10), 10);

    draw_line(stick_centre_column, 30, stick_centre_column, 10);
    draw_line(330, stick_centre_row, 350, stick_centre_row);
    // Positive deflections move the marks left and up: an aileron of 1.0 puts its mark at column
    // 340 - 10 = 330. The negation is done in 64 bits, where it cannot overflow.
    const std::int32_t a = wrapping_sum(stick_centre_column, -std::int64_t{truncate_to_int32(flight_state.aileron * 10.0)});
    draw_line(a, 22, a, 18);
    const std::int32_t b = wrapping_sum(stick_centre_row, -std::int64_t{truncate_to_int32(flight_state.elevator * 10.0)});
    draw_line(338, b, 342, b);

    draw_text(560, 5, instrument_texts.speed_text);
    draw_text(560, 20, instrument_texts.altitude_text);
}

void draw_shadow() {
    for (const auto& point : scene_view.shadow_screen) {
        // A single point outside the rows drops the whole shadow, so all eight are checked before
        // anything is drawn.
        if (!(point.y > 0 && point.y < shadow_row_limit)) {
            return;
        }
    }
    select_colour(scene_colours.line_colour);
    // The first four points are the tailplane's shadow, the last four the wing's.
    draw_polygon(4, &scene_view.shadow_screen[0]);
    draw_polygon(4, &scene_view.shadow_screen[4]);
}

// Also rejects markers behind the eye, whose column the projection sets to -1.
bool on_screen(const ScreenPoint& point) {
    return point.x >= 0 && point.x <= logical_width && point.y >= 0 && point.y <= logical_height;
}

void draw_markers() {
    select_colour(scene_colours.line_colour);
    // The poles come first in the marker array and the boxes fill the rest.
    for (int m = 0; m < pole_marker_count; ++m) {
        const ScreenPoint p = airfield_markers[m].screen;
        if (on_screen(p)) {
            draw_line(p.x, p.y, p.x, p.y + pole_length);
        }
    }
    select_brush(box_fill_colour);
    for (int m = pole_marker_count; m < marker_count; ++m) {
        const ScreenPoint p = airfield_markers[m].screen;
        const std::int64_t s = airfield_markers[m].half_size;
        if (on_screen(p)) {
            draw_rectangle(wrapping_sum(p.x, -s), wrapping_sum(p.y, -s), wrapping_sum(p.x, s), wrapping_sum(p.y, s));
        }
    }
}

void draw_model() {
    select_colour(scene_colours.line_colour);
    // The underside is tested first; nose_far matters only when the model is seen from above.
    const PaintedFace* order = scene_view.underside_seen != 0 ? seen_from_underneath
                               : scene_view.nose_far != 0     ? seen_from_above_flying_away
                                                              : seen_from_above_coming_closer;
    std::int32_t brush = red;
    select_brush(brush);
    for (int i = 0; i < 4; ++i) {
        // The brush is selected again only when the colour changes from one face to the next.
        if (order[i].brush != brush) {
            brush = order[i].brush;
            select_brush(brush);
        }
        const FaceCorners corners = face_corners[static_cast<int>(order[i].face)];
        draw_polygon(corners.count, &scene_view.vertex_screen[corners.first]);
    }
}

}  // namespace

void render_frame() {
    draw_sky_and_ground();
    // The thermals lie on the ground, under the instruments and everything in the air.
    draw_thermal_markers();
    draw_instruments();
    draw_shadow();
    draw_markers();
    draw_wind_sock();
    draw_model();
    flip_page();
}

}  // namespace avilo
