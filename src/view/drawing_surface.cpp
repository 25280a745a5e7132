/*
 * Passes each drawing call on to the platform's surface, which is looked up anew on every call.
 * Two pieces of shared state are kept along the way: whether a surface has been created, and the
 * fill colour chosen last. create_surface and release_surface form a pair around the drawing.
 */
#include "view/drawing_surface.h"

#include "platform/services.h"

namespace avilo {

void create_surface() {
    platform::surface().create_surface(drawing_surface.page_flip);
    surface_created = 1;
}

void fit_to_client() { platform::surface().fit_to_client(); }

void select_colour(std::int32_t colour) { platform::surface().select_colour(colour); }

void select_brush(std::int32_t colour) { platform::surface().select_brush(colour); }

void select_fill_colour(std::int32_t colour) {
    // The colour is also recorded in the shared state, unlike the line and brush colours, which
    // are only forwarded.
    drawing_surface.fill_colour = colour;
    platform::surface().select_fill_colour(colour);
}

void fill_screen() { platform::surface().fill_screen(); }

void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    platform::surface().draw_rectangle(left, top, right, bottom);
}

void draw_polygon(std::int32_t count, const ScreenPoint* points) { platform::surface().draw_polygon(count, points); }

void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    platform::surface().draw_line(x1, y1, x2, y2);
}

void draw_text(std::int32_t x, std::int32_t y, const char* text) { platform::surface().draw_text(x, y, text); }

void flip_page() { platform::surface().flip_page(); }

void release_surface() {
    // A release without a surface, or a second release in a row, does nothing.
    if (surface_created == 0) {
        return;
    }
    platform::surface().release_surface();
    surface_created = 0;
}

}  // namespace avilo
