/*
 * Declares the drawing calls the view code uses, so that it need not reach for the platform
 * surface itself.
 */
#pragma once

#include <cstdint>

#include "platform/screen_point.h"
#include "world/world.h"

namespace avilo {

// The surface operations, forwarded to the installed platform surface.
void create_surface();
void fit_to_client();
void select_colour(std::int32_t colour);
void select_brush(std::int32_t colour);
void select_fill_colour(std::int32_t colour);
// Takes no colour: the one from the last select_fill_colour applies.
void fill_screen();
void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
void draw_polygon(std::int32_t count, const ScreenPoint* points);
void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void draw_text(std::int32_t x, std::int32_t y, const char* text);
void flip_page();
// Does nothing unless create_surface has run since the last release.
void release_surface();

}  // namespace avilo
