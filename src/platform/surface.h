#pragma once

#include <cstdint>

#include "base/logical_screen.h"
#include "platform/screen_point.h"

namespace avilo::platform {

inline constexpr int palette_size = 16;

// The fixed palette in its palette-relative form 0x02bbggrr.
inline constexpr std::uint32_t palette[palette_size] = {
    0x02000000, 0x02ff0000, 0x0200ff00, 0x02ffff00, 0x020000ff, 0x02ff00ff, 0x02004080, 0x02c8c8c8,
    0x02525252, 0x02ff0000, 0x02007f00, 0x027f7f00, 0x0200007f, 0x027f007f, 0x0200ffff, 0x02ffffff,
};

// The drawing device: a palette of 16 brushes and pens, a 12-unit font and the 640 by 350
// logical screen stretched over the window's client area. Coordinates are logical units.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void create_surface(std::int32_t page_flip) = 0;
    virtual void fit_to_client() = 0;
    virtual void select_colour(std::int32_t colour) = 0;
    virtual void select_brush(std::int32_t colour) = 0;
    virtual void select_fill_colour(std::int32_t colour) = 0;
    virtual void fill_screen() = 0;
    virtual void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual void draw_polygon(std::int32_t count, const ScreenPoint* points) = 0;
    virtual void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = 0;
    virtual void draw_text(std::int32_t x, std::int32_t y, const char* text) = 0;
    virtual void flip_page() = 0;
    virtual void release_surface() = 0;
};

}  // namespace avilo::platform
