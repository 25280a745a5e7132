/*
 * Checks what render_frame sends to the drawing surface, and in which order, for a scene that is
 * already projected. The tests fill the globals that the renderer reads (colours, screen points,
 * markers, stick and throttle, instrument texts), render into a recording surface and compare the
 * call lines. A frame runs from sky and ground through instruments, texts, shadow and markers to
 * the model and the page flip; most tests cut out one stretch of it and vary just the inputs of
 * that part.
 */
#include "view/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/airfield_markers.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/drawing_surface.h"
#include "view/instrument_texts.h"
#include "world/world.h"

namespace avilo {
namespace {

using Calls = std::vector<std::string>;

// These strings follow from the points SetUp assigns: vertex i lies at (10 + i, 20 + i) and shadow
// point k at (300 + k, 250 + k). A call therefore shows which points a face uses: "12,22" is
// vertex 2, shared by fuselage and fin, and the wing takes vertices 9 to 12.
const std::string fuselage = "draw_polygon 3 10,20 11,21 12,22";
const std::string fin = "draw_polygon 3 12,22 13,23 14,24";
const std::string tailplane = "draw_polygon 4 15,25 16,26 17,27 18,28";
const std::string wing = "draw_polygon 4 19,29 20,30 21,31 22,32";
const std::string tailplane_shadow = "draw_polygon 4 300,250 301,251 302,252 303,253";
const std::string wing_shadow = "draw_polygon 4 304,254 305,255 306,256 307,257";

// The calls from the first one starting with `from` up to, not including, the first one after
// it starting with `to`.
Calls section(const Calls& calls, const std::string& from, const std::string& to) {
    const auto starts = [](const std::string& prefix) {
        // The prefix is captured by copy because the returned predicate outlives the call that
        // made it.
        return [prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; };
    };
    const auto begin = std::find_if(calls.begin(), calls.end(), starts(from));
    // The search for the end starts one past the beginning, so a section may end at a call with
    // the same prefix that opened it. Without a start the section is empty; without an end it runs
    // to the last call.
    const auto end = begin == calls.end() ? calls.end() : std::find_if(begin + 1, calls.end(), starts(to));
    return Calls(begin, end);
}

class FrameRendererTest : public ::testing::Test {
protected:
    // Gives a plain frame: different sky and ground colours make it clear weather, the shadow is
    // wholly visible, and a column of -1 hides the markers. Tests with several rows call this
    // again to undo what the previous row changed.
    void SetUp() override {
        testing::reset_program_state();
        platform::services().surface = &recording;
        scene_colours.sky_colour = 9;
        scene_colours.ground_colour = 10;
        scene_colours.line_colour = 0;
        scene_view.horizon_row = 100;
        for (int i = 0; i < 13; ++i) {
            scene_view.vertex_screen[i] = ScreenPoint{10 + i, 20 + i};
        }
        for (int k = 0; k < shadow_point_count; ++k) {
            scene_view.shadow_screen[k] = ScreenPoint{300 + k, 250 + k};
        }
        for (auto& marker : airfield_markers) {
            marker.screen = ScreenPoint{-1, 100};
            marker.half_size = 0;
        }
        flight_state.throttle = 0.5;
        std::strcpy(instrument_texts.speed_text, "speed:  12");
        std::strcpy(instrument_texts.altitude_text, "alt:     3");
    }

    Calls render() {
        recording.calls.clear();
        render_frame();
        return recording.calls;
    }

    // What follows the texts: the shadow and the markers, up to the model's first brush.
    Calls shadow_and_markers() {
        const Calls after_texts = section(render(), "draw_text 560 20", "select_brush 4");
        // The section begins with the altitude text itself, which the + 1 drops.
        return Calls(after_texts.begin() + 1, after_texts.end());
    }

    testing::RecordingSurface recording;
};

TEST_F(FrameRendererTest, DrawsAFrameInOrder) {
    airfield_markers[1].screen = ScreenPoint{200, 150};
    airfield_markers[6].screen = ScreenPoint{400, 160};
    airfield_markers[6].half_size = 2;
    scene_view.nose_far = 1;
    // The poles come before select_brush 1 and the boxes after it. Marker 6 at (400, 160) with a
    // half size of 2 becomes the rectangle 398 158 402 162, and a throttle of 0.5 ends its bar at
    // column 110. With the nose far, the wing is painted before the tailplane and fin.
    const Calls expected = {
        "select_colour 9",
        "draw_rectangle 0 0 640 100",
        "select_colour 10",
        "draw_rectangle 0 100 640 350",
        "select_colour 4",
        "draw_line 10 10 110 10",
        "draw_line 340 30 340 10",
        "draw_line 330 20 350 20",
        "draw_line 340 22 340 18",
        "draw_line 338 20 342 20",
        "draw_text 560 5 speed:  12",
        "draw_text 560 20 alt:     3",
        "select_colour 0",
        tailplane_shadow,
        wing_shadow,
        "select_colour 0",
        "draw_line 200 150 200 200",
        "select_brush 1",
        "draw_rectangle 398 158 402 162",
        "select_colour 0",
        "select_brush 4",
        fuselage,
        "select_brush 15",
        wing,
        tailplane,
        "select_brush 4",
        fin,
        "flip_page",
    };
    EXPECT_EQ(render(), expected);
}

TEST_F(FrameRendererTest, PaintsTheFacesInThePaintersOrder) {
    struct Case {
        const char* name;
        std::int32_t underside_seen;
        std::int32_t nose_far;
        Calls model;
    };
    // Later faces cover earlier ones. From above, nose_far decides whether the wing goes before
    // the tail faces or after them; from underneath, the fuselage always comes last and nose_far
    // has no effect. There all faces share brush 4, so it is selected once, while from above the
    // wing and tailplane need brush 15.
    const Case cases[] = {
        {"from above, flying away", 0, 1,
         {"select_brush 4", fuselage, "select_brush 15", wing, tailplane, "select_brush 4", fin}},
        {"from above, coming closer", 0, 0,
         {"select_brush 4", fuselage, "select_brush 15", tailplane, "select_brush 4", fin, "select_brush 15", wing}},
        {"from underneath, flying away", 1, 1, {"select_brush 4", wing, fin, tailplane, fuselage}},
        {"from underneath, coming closer", 1, 0, {"select_brush 4", wing, fin, tailplane, fuselage}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_view.underside_seen = c.underside_seen;
        scene_view.nose_far = c.nose_far;
        EXPECT_EQ(section(render(), "select_brush 4", "flip_page"), c.model);
    }
}

TEST_F(FrameRendererTest, SkyAndGroundByTheHorizonRow) {
    struct Case {
        const char* name;
        std::int32_t sky;
        std::int32_t ground;
        std::int32_t line;
        std::int32_t horizon_row;
        Calls expected;
    };
    // Equal sky and ground colours count as cloudy: a single fill, then a line at the horizon.
    // Different colours give two rectangles, whose rows are passed on unclamped, so a split at 400
    // yields a ground rectangle from 400 to 350. Row 0 leaves just the fill in both kinds of
    // weather.
    const Case cases[] = {
        {"cloudy: one fill and a horizon line", 7, 7, 8, 100, {"fill_screen", "select_colour 8", "draw_line 0 100 640 100"}},
        {"the horizon line is colour 8 whatever the line colour", 7, 7, 0, 480,
         {"fill_screen", "select_colour 8", "draw_line 0 480 640 480"}},
        {"clear: two rectangles", 9, 10, 0, 100,
         {"select_colour 9", "draw_rectangle 0 0 640 100", "select_colour 10", "draw_rectangle 0 100 640 350"}},
        {"clear, split below the screen", 9, 10, 0, 400,
         {"select_colour 9", "draw_rectangle 0 0 640 400", "select_colour 10", "draw_rectangle 0 400 640 350"}},
        {"row 0, clear: fill only", 9, 10, 0, 0, {"fill_screen"}},
        {"row 0, cloudy: fill only", 7, 7, 8, 0, {"fill_screen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_colours.sky_colour = c.sky;
        scene_colours.ground_colour = c.ground;
        scene_colours.line_colour = c.line;
        scene_view.horizon_row = c.horizon_row;
        const Calls calls = render();
        // The instruments begin by selecting colour 4, which marks the end of this part. A row
        // that used 4 for its sky, ground or line would be cut short.
        const Calls sky_and_ground(calls.begin(), std::find(calls.begin(), calls.end(), "select_colour 4"));
        EXPECT_EQ(sky_and_ground, c.expected);
    }
}

TEST_F(FrameRendererTest, InstrumentsShowThrottleAndStick) {
    struct Case {
        const char* name;
        double throttle;
        double aileron;
        double elevator;
        Calls expected;
    };
    // The throttle bar ends at 10 + 200 * throttle. The stick's marks move against their values
    // from (340, 20), ten pixels for a full deflection, and the offset is cut toward zero before
    // it is subtracted: an aileron of -0.15 gives -1.5, cut to -1, so column 341; an elevator of
    // 0.05 gives 0.5, cut to 0, so row 20. Cutting the finished sum instead would give row 19.
    const Case cases[] = {
        {"throttle 0, aileron 1, elevator 1", 0.0, 1.0, 1.0,
         {"select_colour 4", "draw_line 10 10 10 10", "draw_line 340 30 340 10", "draw_line 330 20 350 20",
          "draw_line 330 22 330 18", "draw_line 338 10 342 10"}},
        {"throttle 0.5, aileron -1, elevator -1", 0.5, -1.0, -1.0,
         {"select_colour 4", "draw_line 10 10 110 10", "draw_line 340 30 340 10", "draw_line 330 20 350 20",
          "draw_line 350 22 350 18", "draw_line 338 30 342 30"}},
        {"throttle 1, aileron -0.15, elevator 0.05", 1.0, -0.15, 0.05,
         {"select_colour 4", "draw_line 10 10 210 10", "draw_line 340 30 340 10", "draw_line 330 20 350 20",
          "draw_line 341 22 341 18", "draw_line 338 20 342 20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flight_state.throttle = c.throttle;
        flight_state.aileron = c.aileron;
        flight_state.elevator = c.elevator;
        EXPECT_EQ(section(render(), "select_colour 4", "draw_text"), c.expected);
    }
}

TEST_F(FrameRendererTest, ShadowOnlyWhenEveryRowIsInside) {
    struct Case {
        const char* name;
        int point;
        ScreenPoint screen;
        Calls shadow;  // the two quadrilaterals, when drawn
    };
    // Rows 1 and 479 are the outermost ones accepted, although the ground rectangle ends at row
    // 350. One point outside hides both quadrilaterals, not just its own.
    const Case cases[] = {
        {"row 0 on the first point", 0, {300, 0}, {}},
        {"row 480 on the last point", 7, {307, 480}, {}},
        {"row 0 on the wing's first point", 4, {304, 0}, {}},
        {"row 1", 3, {303, 1}, {"draw_polygon 4 300,250 301,251 302,252 303,1", wing_shadow}},
        {"row 479", 5, {305, 479}, {tailplane_shadow, "draw_polygon 4 304,254 305,479 306,256 307,257"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        scene_view.shadow_screen[c.point] = c.screen;
        Calls expected = {"select_colour 0"};
        if (!c.shadow.empty()) {
            expected.insert(expected.end(), c.shadow.begin(), c.shadow.end());
            // The colour is selected again after a drawn shadow, so a hidden one leaves one
            // select_colour 0 fewer.
            expected.push_back("select_colour 0");
        }
        expected.insert(expected.end(), {"select_brush 1", "select_colour 0"});
        EXPECT_EQ(shadow_and_markers(), expected);
    }
}

TEST_F(FrameRendererTest, MarkersInsideTheScreenBoundsAreDrawn) {
    struct Case {
        const char* name;
        int marker;
        ScreenPoint screen;
        std::int32_t half_size;
        Calls drawn;  // the marker's own call, if any
    };
    // The edges count as inside: columns 0 to 640 and rows 0 to 350. The test looks at the
    // marker's own point, not at its extent, so a box at column 640 with a half size of 4 is drawn
    // out to 644, and a pole at row 350 runs its 50 rows down to 400.
    const Case cases[] = {
        {"pole on the right edge", 0, {640, 100}, 0, {"draw_line 640 100 640 150"}},
        {"pole on the bottom edge reaches below the screen", 3, {100, 350}, 0, {"draw_line 100 350 100 400"}},
        {"pole at the corner (0, 0)", 2, {0, 0}, 0, {"draw_line 0 0 0 50"}},
        {"pole behind the eye", 1, {-1, 100}, 0, {}},
        {"pole below the bottom edge", 1, {100, 351}, 0, {}},
        {"box on the right edge", 4, {640, 100}, 4, {"draw_rectangle 636 96 644 104"}},
        {"box on the bottom edge", 11, {100, 350}, 1, {"draw_rectangle 99 349 101 351"}},
        {"box behind the eye", 8, {-1, 100}, 7, {}},
        {"box past the right edge", 8, {641, 100}, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        scene_view.shadow_screen[0].y = 0;  // hidden, so only the markers remain
        airfield_markers[c.marker].screen = c.screen;
        airfield_markers[c.marker].half_size = c.half_size;
        Calls expected = {"select_colour 0"};
        // The marker's index decides its form. Poles are drawn in the first colour, before the
        // brush for the boxes is selected, so the expected call goes on a different side of
        // select_brush 1.
        const bool pole = c.marker < pole_marker_count;
        if (pole) {
            expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        }
        expected.push_back("select_brush 1");
        if (!pole) {
            expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        }
        expected.push_back("select_colour 0");
        EXPECT_EQ(shadow_and_markers(), expected);
    }
}

}  // namespace
}  // namespace avilo
