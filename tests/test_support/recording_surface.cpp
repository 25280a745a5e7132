/*
 * Turns each call on the surface into one line of text appended to calls, so that a test can
 * compare a whole drawing sequence as a list of strings. Nothing here clears the list, not even
 * create_surface or release_surface, so the lines of several frames stand one after another in
 * call order.
 */
#include "test_support/recording_surface.h"

namespace avilo::testing {
namespace {

// Puts one space before each value and none at the end: "draw_line" with {1, 2, 3, 4} gives
// "draw_line 1 2 3 4".
std::string joined(const char* name, std::initializer_list<std::int32_t> values) {
    std::string line = name;
    for (const auto value : values) {
        line += ' ';
        line += std::to_string(value);
    }
    return line;
}

}  // namespace

void RecordingSurface::create_surface(std::int32_t page_flip) { calls.push_back(joined("create_surface", {page_flip})); }
void RecordingSurface::fit_to_client() { calls.push_back("fit_to_client"); }
void RecordingSurface::select_colour(std::int32_t colour) { calls.push_back(joined("select_colour", {colour})); }
void RecordingSurface::select_brush(std::int32_t colour) { calls.push_back(joined("select_brush", {colour})); }
void RecordingSurface::select_fill_colour(std::int32_t colour) {
    calls.push_back(joined("select_fill_colour", {colour}));
}
void RecordingSurface::fill_screen() { calls.push_back("fill_screen"); }
void RecordingSurface::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    calls.push_back(joined("draw_rectangle", {left, top, right, bottom}));
}
// Reads exactly count points; a count of 0 records just "draw_polygon 0" and never touches the
// pointer.
void RecordingSurface::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    std::string line = joined("draw_polygon", {count});
    for (std::int32_t i = 0; i < count; ++i) {
        line += ' ' + std::to_string(points[i].x) + ',' + std::to_string(points[i].y);
    }
    calls.push_back(line);
}
void RecordingSurface::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    calls.push_back(joined("draw_line", {x1, y1, x2, y2}));
}
// The text goes last and unquoted, since it may hold spaces itself.
void RecordingSurface::draw_text(std::int32_t x, std::int32_t y, const char* text) {
    calls.push_back(joined("draw_text", {x, y}) + ' ' + text);
}
void RecordingSurface::flip_page() { calls.push_back("flip_page"); }
void RecordingSurface::release_surface() { calls.push_back("release_surface"); }

}  // namespace avilo::testing
