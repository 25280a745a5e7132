#include "platform/qt/painter_drawing.h"

#include <QFontMetricsF>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/logical_screen.h"
#include "platform/display_list.h"
#include "platform/qt/glyph_text.h"
#include "platform/qt/text_font.h"

namespace avilo::platform {

namespace {

QColor palette_colour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

bool is_colour_index(std::int32_t colour) { return colour >= 0 && colour < palette_size; }

}  // namespace

void PainterDrawing::create_surface(std::int32_t page_flip) {
    for (int i = 0; i < palette_size; ++i) {
        colours_[i] = palette_colour(palette[i]);
        brushes_[i] = QBrush(colours_[i], Qt::SolidPattern);
        // Width 0 makes a cosmetic pen: one device pixel wide however far the screen is stretched.
        // The flat cap leaves out the last point of a line, as a GDI line does.
        pens_[i] = QPen(brushes_[i], 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    }
    // The face is Arial's metric-compatible Liberation Sans, from its file (text_font.h).
    // A font height of 12 is the height of the whole cell (ascent and descent), where Qt's pixel
    // size is the em square's, so the em is chosen to give the face a cell as near 12 as whole
    // pixels allow (11 for Arial's proportions).
    font_ = QFont(text_font_family());
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setPixelSize(120);
    const double cell_per_em = QFontMetricsF(font_).height() / 120.0;
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(12.0 / cell_per_em))));
    font_ascent_ = QFontMetricsF(font_).ascent();
    text_glyphs_for(font_);  // the first drawing lays the font's glyphs out here, not in a frame
    text_.reserve(64);
    polygon_.reserve(16);
    pen_ = 0;
    brush_ = 15;
    fill_ = -1;
    painter_ = nullptr;
    page_flip_ = page_flip != 0;
    created_ = true;
}

void PainterDrawing::release_surface() {
    for (int i = 0; i < palette_size; ++i) {
        brushes_[i] = QBrush();
        pens_[i] = QPen();
    }
    font_ = QFont();
    text_ = QString();
    polygon_ = std::vector<QPointF>();
    text_pictures_.clear();
    painter_ = nullptr;
    created_ = false;
}

void PainterDrawing::prepare(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Setting a font makes a copy of it; a painter that begins with it already (a widget of that
    // font) is left as it is, so that a paint allocates nothing.
    if (!(painter.font() == font_)) {
        painter.setFont(font_);
    }
}

// The painter's window and viewport hold the logical screen. Like GDI, which rounds every
// logical point to its device pixel before it draws, the drawing maps the points itself with
// that mapping and draws lines, rectangles and polygons in device pixels; only text is drawn
// through the mapping, so that the font is stretched with the screen.
void PainterDrawing::map_logical_screen(QPainter& painter, QSize client) {
    painter.setWindow(0, 0, logical_width, logical_height);
    painter.setViewport(0, 0, client.width(), client.height());
    to_device_ = painter.combinedTransform();
    painter.setViewTransformEnabled(false);
}

void PainterDrawing::draw_with(QPainter* painter, QSize target) {
    painter_ = painter;
    target_ = target;
    if (drawing()) {
        painter_->setPen(pens_[pen_]);
        painter_->setBrush(brushes_[brush_]);
    }
}

void PainterDrawing::replay_onto(QPainter& painter, QSize client, const DisplayList& list) {
    if (!created_ || !painter.isActive() || client.isEmpty()) {
        return;
    }
    prepare(painter);
    map_logical_screen(painter, client);
    draw_with(&painter, client);
    replay(list, *this);
    draw_with(nullptr, QSize());
}

// The nearest device pixel; a point exactly half-way goes right and down, where GDI's own
// rounding of halves may differ by one pixel.
QPointF PainterDrawing::to_device(std::int32_t x, std::int32_t y) const {
    qreal device_x = 0.0;
    qreal device_y = 0.0;
    to_device_.map(static_cast<qreal>(x), static_cast<qreal>(y), &device_x, &device_y);
    return QPointF(std::floor(device_x + 0.5), std::floor(device_y + 0.5));
}

// The device pixels from the left and top corner up to, not including, the right and bottom
// corner, cut down to one pixel beyond the draw target on each side: drawing far off the
// screen then stays within the painter's integer range, and an outline cut away lies off the
// target.
QRectF PainterDrawing::device_rect(std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) const {
    const QPointF a = to_device(left, top);
    const QPointF b = to_device(right, bottom);
    const double x0 = std::max(std::min(a.x(), b.x()), -1.0);
    const double x1 = std::min(std::max(a.x(), b.x()), target_.width() + 1.0);
    const double y0 = std::max(std::min(a.y(), b.y()), -1.0);
    const double y1 = std::min(std::max(a.y(), b.y()), target_.height() + 1.0);
    if (x1 <= x0 || y1 <= y0) {
        return QRectF();
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

// select_colour is the only operation that sets the pen or the text colour, so the two are
// always the same colour and text is drawn with the pen.
void PainterDrawing::select_colour(std::int32_t colour) {
    if (!created_ || !is_colour_index(colour)) {
        return;
    }
    pen_ = colour;
    brush_ = colour;
    if (drawing()) {
        painter_->setPen(pens_[colour]);
        painter_->setBrush(brushes_[colour]);
    }
}

void PainterDrawing::select_brush(std::int32_t colour) {
    if (!created_ || !is_colour_index(colour)) {
        return;
    }
    brush_ = colour;
    if (drawing()) {
        painter_->setBrush(brushes_[colour]);
    }
}

void PainterDrawing::select_fill_colour(std::int32_t colour) {
    if (is_colour_index(colour)) {
        fill_ = colour;
    }
}

void PainterDrawing::fill_screen() {
    if (!drawing() || fill_ < 0) {
        return;
    }
    const QRectF rect = device_rect(0, 0, logical_width, logical_height);
    if (!rect.isNull()) {
        painter_->fillRect(rect, brushes_[fill_]);
    }
}

// The rectangle covers its device pixels up to, not including, the right and bottom corner:
// the outermost ring of them in the pen's colour and the inside in the brush's.
void PainterDrawing::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) {
    if (!drawing()) {
        return;
    }
    const QRectF rect = device_rect(left, top, right, bottom);
    if (rect.isNull()) {
        return;
    }
    // Every brush is solid and every colour opaque, so each pixel is filled once: the whole
    // rectangle when pen and brush have one colour (the sky and the ground), otherwise the ring
    // in the pen's colour and the inside in the brush's.
    if (rect.width() <= 2.0 || rect.height() <= 2.0 || colours_[pen_] == colours_[brush_]) {
        painter_->fillRect(rect, colours_[pen_]);
        return;
    }
    const QRectF inside = rect.adjusted(1.0, 1.0, -1.0, -1.0);
    painter_->fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1.0), colours_[pen_]);
    painter_->fillRect(QRectF(rect.left(), rect.bottom() - 1.0, rect.width(), 1.0), colours_[pen_]);
    painter_->fillRect(QRectF(rect.left(), inside.top(), 1.0, inside.height()), colours_[pen_]);
    painter_->fillRect(QRectF(rect.right() - 1.0, inside.top(), 1.0, inside.height()), colours_[pen_]);
    painter_->fillRect(inside, brushes_[brush_]);
}

// The corners are rounded to device pixels first; the fill then takes the pixels whose centres
// lie inside (edges on the left and top, not those on the right and bottom) and the pen draws
// every edge. Along a slanting edge the two rasterisers may choose a different pixel where the
// edge passes exactly half-way between two.
void PainterDrawing::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    if (!drawing() || points == nullptr || count < 2) {
        return;
    }
    polygon_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        polygon_[static_cast<std::size_t>(i)] = to_device(points[i].x, points[i].y);
    }
    painter_->drawPolygon(polygon_.data(), count, Qt::OddEvenFill);
}

// The line runs between the device pixels of its two ends and leaves out the last one. Qt
// leaves out the end with the larger coordinate along the line's longer axis, so a line that
// runs toward smaller coordinates is moved one pixel step along itself, away from its last
// point. The ends are then GDI's; a slanting line's pixels in between may differ by one from
// GDI's where the line passes exactly half-way between two.
void PainterDrawing::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!drawing()) {
        return;
    }
    QPointF from = to_device(x1, y1);
    QPointF to = to_device(x2, y2);
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    if (dx == 0.0 && dy == 0.0) {
        return;  // both ends in one pixel: the last point left out, nothing remains
    }
    const bool along_x = std::fabs(dx) >= std::fabs(dy);
    const double steps = along_x ? std::fabs(dx) : std::fabs(dy);
    if ((along_x ? dx : dy) < 0.0) {
        const QPointF step(-dx / steps, -dy / steps);
        from += step;
        to += step;
    }
    painter_->drawLine(QLineF(from, to));
}

// The text cell's top-left corner is put at (x, y). The em is a whole number of logical units,
// so the cell comes out within half a unit of GDI's 12.
void PainterDrawing::draw_text(std::int32_t x, std::int32_t y, const char* text) {
    if (!drawing() || text == nullptr || text[0] == '\0') {
        return;
    }
    if (draw_text_from_glyphs(*painter_, font_, font_ascent_, to_device_, x, y, text)) {
        return;
    }
    const auto length = static_cast<qsizetype>(std::strlen(text));
    text_.resize(length);
    QChar* characters = text_.data();
    for (qsizetype i = 0; i < length; ++i) {
        characters[i] = QChar(static_cast<uchar>(text[i]));
    }
    if (glyphs_drawn_as_outlines(font_, to_device_) &&
        text_pictures_.draw(*painter_, target_, to_device_, font_, font_ascent_, pens_[pen_], pen_, x, y, text_)) {
        return;
    }
    painter_->setViewTransformEnabled(true);
    painter_->drawText(QPointF(static_cast<double>(x), static_cast<double>(y) + font_ascent_), text_);
    painter_->setViewTransformEnabled(false);
}

}  // namespace avilo::platform
