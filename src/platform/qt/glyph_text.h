#pragma once

#include <QFont>
#include <QPainter>
#include <QTransform>
#include <cstdint>

namespace avilo::platform {

// The glyph of every printable ASCII character of one font and the advance of every one before
// every other, as Qt's own layout gave them once.
struct TextGlyphs;

// The table of the font, made by the first call and kept for the process; null for any other
// font than the one it was made with. The first surface asks for it when it is created, so that
// no frame lays the font's glyphs out.
const TextGlyphs* text_glyphs_for(const QFont& font);

// Whether Qt fills the font's glyphs as outlines under the mapping, rather than copying them from
// its glyph cache: they are then larger on the device than the cache keeps.
bool glyphs_drawn_as_outlines(const QFont& font, const QTransform& to_device);

// Draws the text with its top-left corner at (x, y) on the logical screen, the glyphs placed as
// drawText places them; false, having drawn nothing, where drawText must draw it. ascent is the
// font's in logical units and to_device the painter's logical-screen mapping, which the painter
// has switched off.
bool draw_text_from_glyphs(QPainter& painter, const QFont& font, double ascent, const QTransform& to_device,
                           std::int32_t x, std::int32_t y, const char* text);

}  // namespace avilo::platform
