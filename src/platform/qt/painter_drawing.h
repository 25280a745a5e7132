#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <vector>

#include "platform/qt/text_pictures.h"
#include "platform/surface.h"

namespace avilo::platform {

class DisplayList;

// The drawing of the 640 by 350 logical screen with a QPainter: the 16 brushes and pens, the
// 12-unit "Arial" font, the rounding of logical points to device pixels and the drawing calls.
// The window and the offscreen client replay recorded frames with it, so that a frame has the
// same pixels wherever it is drawn. Which painter it draws with is its owner's choice, so
// fit_to_client and flip_page do nothing here.
class PainterDrawing final : public Surface {
public:
    // Makes the pens, brushes and font, and selects a black pen, a white brush and no fill
    // colour, as a fresh device context has; page flipping is the owner's concern, and
    // page_flip() tells it what was asked for.
    void create_surface(std::int32_t page_flip) override;
    // Lets the pens, brushes, font and buffers go; the owner has ended its painters first.
    void release_surface() override;
    bool created() const { return created_; }
    bool page_flip() const { return page_flip_; }
    // The font and its ascent in logical units, for drawing a text as draw_text does.
    const QFont& font() const { return font_; }
    double font_ascent() const { return font_ascent_; }

    // Sets up a painter just opened on its device: no antialiasing, no background, the font.
    void prepare(QPainter& painter) const;
    // Maps the logical screen over a client area of the given size on a prepared painter, and
    // takes that mapping for the drawing calls.
    void map_logical_screen(QPainter& painter, QSize client);
    // Draws from now on with the painter, prepared and mapped (or not active: then nothing is
    // drawn), onto a target of the given size, which bounds the device rectangles; the selected
    // pen and brush go to the painter.
    void draw_with(QPainter* painter, QSize target);

    // Draws a recorded frame with the painter, open on its device, over a client area of the
    // given size that starts at the painter's origin. The list sets its own pen, brush and fill
    // colour at its head.
    void replay_onto(QPainter& painter, QSize client, const DisplayList& list);

    void fit_to_client() override {}
    void select_colour(std::int32_t colour) override;
    void select_brush(std::int32_t colour) override;
    void select_fill_colour(std::int32_t colour) override;
    void fill_screen() override;
    void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void draw_polygon(std::int32_t count, const ScreenPoint* points) override;
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void draw_text(std::int32_t x, std::int32_t y, const char* text) override;
    void flip_page() override {}

    QRectF device_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;

private:
    bool drawing() const { return painter_ != nullptr && painter_->isActive(); }
    QPointF to_device(std::int32_t x, std::int32_t y) const;

    bool created_ = false;
    bool page_flip_ = false;
    QPainter* painter_ = nullptr;            // the painter drawn with, if any
    QSize target_;                           // its device's size, in pixels
    QColor colours_[palette_size];
    QBrush brushes_[palette_size];
    QPen pens_[palette_size];                // cosmetic, one device pixel wide
    QFont font_;                             // 12 logical units
    double font_ascent_ = 0.0;               // top of the text cell to its baseline, logical units
    QTransform to_device_;                   // the painter's window-to-viewport mapping
    int brush_ = 15;                         // index of the selected brush
    int pen_ = 0;                            // index of the selected pen, also the text colour
    int fill_ = -1;                          // index of the fill_screen brush, -1 until selected
    QString text_;                           // reused text buffer of draw_text
    std::vector<QPointF> polygon_;           // reused device points of draw_polygon
    TextPictures text_pictures_;             // the texts too large for Qt's glyph cache
};

}  // namespace avilo::platform
