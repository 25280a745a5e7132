#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace avilo::testing {

// A surface that draws nothing and records every call with its arguments, one line each, such
// as "select_colour 4", "draw_line 10 10 210 10" or "draw_polygon 3 1,2 3,4 5,6".
class RecordingSurface final : public platform::Surface {
public:
    std::vector<std::string> calls;

    void create_surface(std::int32_t page_flip) override;
    void fit_to_client() override;
    void select_colour(std::int32_t colour) override;
    void select_brush(std::int32_t colour) override;
    void select_fill_colour(std::int32_t colour) override;
    void fill_screen() override;
    void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void draw_polygon(std::int32_t count, const ScreenPoint* points) override;
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void draw_text(std::int32_t x, std::int32_t y, const char* text) override;
    void flip_page() override;
    void release_surface() override;
};

}  // namespace avilo::testing
