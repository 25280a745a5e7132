#include "platform/qt/surface_qpainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display_list.h"
#include "platform/qt/glyph_text.h"
#include "platform/qt/row_copy.h"

namespace avilo::platform {

namespace {

QColor palette_colour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

bool is_colour_index(std::int32_t colour) { return colour >= 0 && colour < palette_size; }

}  // namespace

QPainterSurface::QPainterSurface(ClientImage& client, QSize full_screen_client)
    : client_(client), full_screen_(full_screen_client) {
    client_.surface_ = this;
}

QPainterSurface::~QPainterSurface() {
    release_surface();
    if (client_.surface_ == this) {
        client_.surface_ = nullptr;
    }
}

void QPainterSurface::create_surface(std::int32_t page_flip) {
    if (created_) {
        release_surface();
    }
    for (int i = 0; i < palette_size; ++i) {
        colours_[i] = palette_colour(palette[i]);
        brushes_[i] = QBrush(colours_[i], Qt::SolidPattern);
        // Width 0 makes a cosmetic pen: one device pixel wide however far the screen is stretched.
        // The flat cap leaves out the last point of a line, as a GDI line does.
        pens_[i] = QPen(brushes_[i], 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    }
    // "Arial" is found through the font configuration, which offers a metric-compatible face
    // where Arial itself is not installed.
    // A font height of 12 is the height of the whole cell (ascent and descent), where Qt's pixel
    // size is the em square's, so the em is chosen to give the face a cell as near 12 as whole
    // pixels allow (11 for Arial's proportions).
    font_ = QFont(QStringLiteral("Arial"));
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setPixelSize(120);
    const double cell_per_em = QFontMetricsF(font_).height() / 120.0;
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(12.0 / cell_per_em))));
    font_ascent_ = QFontMetricsF(font_).ascent();
    text_glyphs_for(font_);  // the first surface lays the font's glyphs out here, not in a frame
    text_.reserve(64);
    polygon_.reserve(16);
    page_flip_ = page_flip != 0;
    if (page_flip_) {
        back_page_ = QImage(full_screen_, QImage::Format_RGB32);
        back_page_.fill(Qt::black);
    }
    // A fresh device context holds a black pen, a white brush and black text.
    pen_ = 0;
    brush_ = 15;
    fill_ = -1;
    created_ = true;
    begin_painters();
}

// The painters stay open on their draw targets from frame to frame, so that a frame makes no
// painter and no painter state; because a QImage must not be replaced while a painter is open
// on it, ClientImage::resize ends the painters first and fit_to_client opens them again.
void QPainterSurface::begin_painters() {
    if (page_flip_) {
        begin_painter(painters_[0], back_page_);
    } else {
        for (int i = 0; i < ClientImage::buffer_count; ++i) {
            begin_painter(painters_[i], client_.buffers_[i]);
        }
    }
    set_logical_screen();
    if (!page_flip_) {
        for (QPainter& painter : painters_) {
            painter_ = &painter;
            warm_up_painter();
        }
    }
    follow_client_image();
}

// A painter makes some of its drawing state on its first rectangle, polygon, line and text. A
// frame on the client images goes to a different painter each time, so each painter draws one
// of each here, in the top-left corner, whose pixels are then put back as they were.
void QPainterSurface::warm_up_painter() {
    if (!painter_->isActive()) {
        return;
    }
    QImage& target = *static_cast<QImage*>(painter_->device());
    const QRect corner = device_rect(0, 0, 16, 16).toAlignedRect() & target.rect();
    const QImage saved = target.copy(corner);
    painter_->setPen(pens_[0]);
    painter_->setBrush(brushes_[15]);
    draw_rectangle(0, 0, 4, 4);
    // A zigzag of more corners and crossings than any frame's polygon grows the fill's buffers
    // once and for all.
    ScreenPoint zigzag[16];
    for (std::int32_t i = 0; i < 16; ++i) {
        zigzag[i] = ScreenPoint{i, i % 2 == 0 ? 0 : 15};
    }
    draw_polygon(16, zigzag);
    draw_line(0, 0, 4, 4);
    draw_text(0, 0, "0");
    const auto row_bytes = static_cast<std::size_t>(corner.width()) * 4u;
    for (int y = 0; y < corner.height(); ++y) {
        copy_row(target.scanLine(corner.top() + y) + static_cast<qsizetype>(corner.left()) * 4,
                 saved.constScanLine(y), row_bytes);
    }
}

void QPainterSurface::begin_painter(QPainter& painter, QImage& target) {
    if (target.isNull()) {
        return;  // a minimised window has no client area to draw on
    }
    painter.begin(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font_);
}

void QPainterSurface::end_painters() {
    for (QPainter& painter : painters_) {
        if (painter.isActive()) {
            painter.end();
        }
    }
}

// Without page flipping the drawing moves to the painter on the client image that the next
// frame goes into, which takes the selected pen and brush along.
void QPainterSurface::follow_client_image() {
    painter_ = page_flip_ ? &painters_[0] : &painters_[client_.drawn_];
    if (painter_->isActive()) {
        painter_->setPen(pens_[pen_]);
        painter_->setBrush(brushes_[brush_]);
    }
}

// The painter's window and viewport hold the logical screen. Like GDI, which rounds every
// logical point to its device pixel before it draws, the surface maps the points itself
// with that mapping and draws lines, rectangles and polygons in device pixels; only text is
// drawn through the mapping, so that the font is stretched with the screen.
void QPainterSurface::set_logical_screen() {
    client_size_ = client_.image().size();
    for (QPainter& painter : painters_) {
        if (painter.isActive()) {
            painter.setWindow(0, 0, logical_width, logical_height);
            painter.setViewport(0, 0, client_size_.width(), client_size_.height());
            to_device_ = painter.combinedTransform();
            painter.setViewTransformEnabled(false);
        }
    }
}

void QPainterSurface::fit_to_client() {
    if (!created_) {
        return;
    }
    if (painter_->isActive()) {
        set_logical_screen();
    } else {
        begin_painters();
    }
}

void QPainterSurface::client_about_to_resize() {
    if (!page_flip_) {
        end_painters();
    }
}

// The nearest device pixel; a point exactly half-way goes right and down, where GDI's own
// rounding of halves may differ by one pixel.
QPointF QPainterSurface::to_device(std::int32_t x, std::int32_t y) const {
    qreal device_x = 0.0;
    qreal device_y = 0.0;
    to_device_.map(static_cast<qreal>(x), static_cast<qreal>(y), &device_x, &device_y);
    return QPointF(std::floor(device_x + 0.5), std::floor(device_y + 0.5));
}

// The device pixels from the left and top corner up to, not including, the right and bottom
// corner, cut down to one pixel beyond the draw target on each side: drawing far off the
// screen then stays within the painter's integer range, and an outline cut away lies off the
// image.
QRectF QPainterSurface::device_rect(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) const {
    const QPointF a = to_device(left, top);
    const QPointF b = to_device(right, bottom);
    // A replay's painter may be on a widget; the surface's own painters are all on images.
    double width = replay_size_.width();
    double height = replay_size_.height();
    if (!replaying_) {
        const QImage* target = static_cast<const QImage*>(painter_->device());
        width = target != nullptr ? target->width() : 0.0;
        height = target != nullptr ? target->height() : 0.0;
    }
    const double x0 = std::max(std::min(a.x(), b.x()), -1.0);
    const double x1 = std::min(std::max(a.x(), b.x()), width + 1.0);
    const double y0 = std::max(std::min(a.y(), b.y()), -1.0);
    const double y1 = std::min(std::max(a.y(), b.y()), height + 1.0);
    if (x1 <= x0 || y1 <= y0) {
        return QRectF();
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

// select_colour is the only operation that sets the pen or the text colour, so the two are
// always the same colour and text is drawn with the pen.
void QPainterSurface::select_colour(std::int32_t colour) {
    if (!created_ || !is_colour_index(colour)) {
        return;
    }
    pen_ = colour;
    brush_ = colour;
    if (painter_->isActive()) {
        painter_->setPen(pens_[colour]);
        painter_->setBrush(brushes_[colour]);
    }
}

void QPainterSurface::select_brush(std::int32_t colour) {
    if (!created_ || !is_colour_index(colour)) {
        return;
    }
    brush_ = colour;
    if (painter_->isActive()) {
        painter_->setBrush(brushes_[colour]);
    }
}

void QPainterSurface::select_fill_colour(std::int32_t colour) {
    if (is_colour_index(colour)) {
        fill_ = colour;
    }
}

void QPainterSurface::fill_screen() {
    if (!painter_->isActive() || fill_ < 0) {
        return;
    }
    const QRectF rect = device_rect(0, 0, logical_width, logical_height);
    if (!rect.isNull()) {
        painter_->fillRect(rect, brushes_[fill_]);
    }
}

// The rectangle covers its device pixels up to, not including, the right and bottom corner:
// the outermost ring of them in the pen's colour and the inside in the brush's.
void QPainterSurface::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) {
    if (!painter_->isActive()) {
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
void QPainterSurface::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    if (!painter_->isActive() || points == nullptr || count < 2) {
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
void QPainterSurface::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!painter_->isActive()) {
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
void QPainterSurface::draw_text(std::int32_t x, std::int32_t y, const char* text) {
    if (!painter_->isActive() || text == nullptr || text[0] == '\0') {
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
    painter_->setViewTransformEnabled(true);
    painter_->drawText(QPointF(static_cast<double>(x), static_cast<double>(y) + font_ascent_), text_);
    painter_->setViewTransformEnabled(false);
}

void QPainterSurface::flip_page() {
    if (!created_) {
        return;
    }
    if (page_flip_) {
        QImage& window = client_.image();
        const int width = std::min(window.width(), back_page_.width());
        const int height = std::min(window.height(), back_page_.height());
        if (width > 0 && height > 0) {
            copy_pixels(back_page_, window, width, height);
        }
    }
    client_.present();
    follow_client_image();
}

// The replay draws with the painter it is given, over a client area of the given size, with
// the same mapping and the same drawing calls as a frame on the client images; the pen, brush
// and fill colour of the frames recorded before are the list's to set, at its head.
void QPainterSurface::replay_onto(QPainter& painter, QSize size, const DisplayList& list) {
    if (!created_ || !painter.isActive() || size.isEmpty()) {
        return;
    }
    QPainter* const drawing = painter_;
    const QTransform drawing_to_device = to_device_;
    const int pen = pen_;
    const int brush = brush_;
    const int fill = fill_;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font_);
    painter.setWindow(0, 0, logical_width, logical_height);
    painter.setViewport(0, 0, size.width(), size.height());
    to_device_ = painter.combinedTransform();
    painter.setViewTransformEnabled(false);
    painter_ = &painter;
    replaying_ = true;
    replay_size_ = size;
    painter_->setPen(pens_[pen_]);
    painter_->setBrush(brushes_[brush_]);
    replay(list, *this);
    replaying_ = false;
    painter_ = drawing;
    to_device_ = drawing_to_device;
    pen_ = pen;
    brush_ = brush;
    fill_ = fill;
    if (painter_->isActive()) {
        painter_->setPen(pens_[pen_]);
        painter_->setBrush(brushes_[brush_]);
    }
}

void QPainterSurface::release_surface() {
    if (!created_) {
        return;
    }
    end_painters();
    for (int i = 0; i < palette_size; ++i) {
        brushes_[i] = QBrush();
        pens_[i] = QPen();
    }
    font_ = QFont();
    back_page_ = QImage();
    text_ = QString();
    polygon_ = std::vector<QPointF>();
    created_ = false;
}

}  // namespace avilo::platform
