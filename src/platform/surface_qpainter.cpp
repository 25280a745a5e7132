#include "platform/surface_qpainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace avilo::platform {

namespace {

QColor palette_colour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

bool is_colour_index(std::int32_t colour) { return colour >= 0 && colour < palette_size; }

// Copies the rows of the top-left width by height part of one image into another of the same
// format.
void copy_pixels(const QImage& from, QImage& to, int width, int height) {
    const auto row_bytes = static_cast<std::size_t>(width) * 4u;
    uchar* target = to.bits();
    const uchar* source = from.constBits();
    for (int y = 0; y < height; ++y) {
        std::memcpy(target + static_cast<qsizetype>(y) * to.bytesPerLine(),
                    source + static_cast<qsizetype>(y) * from.bytesPerLine(), row_bytes);
    }
}

}  // namespace

ClientImage::ClientImage(QSize size) : image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::black);
    presented_ = image_.copy();
}

void ClientImage::resize(QSize size) {
    if (surface_ != nullptr) {
        surface_->client_about_to_resize();
    }
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::black);
}

void ClientImage::present() {
    {
        std::lock_guard<std::mutex> lock(present_mutex_);
        // The presented frame keeps its pixels between frames and is re-made only when the
        // client size has changed, so a frame costs one copy and no allocation.
        if (presented_.size() != image_.size()) {
            presented_ = QImage(image_.size(), QImage::Format_RGB32);
        }
        if (!image_.isNull()) {
            copy_pixels(image_, presented_, image_.width(), image_.height());
        }
    }
    if (frame_ready_) {
        frame_ready_();
    }
}

void ClientImage::set_frame_ready(std::function<void()> callback) { frame_ready_ = std::move(callback); }

QImage ClientImage::presented() const {
    std::lock_guard<std::mutex> lock(present_mutex_);
    return presented_;
}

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
    begin_painter();
}

// One painter stays open on the draw target from frame to frame, so that a frame makes no
// painter and no painter state; because a QImage must not be replaced while a painter is open
// on it, ClientImage::resize ends the painter first and fit_to_client opens it again.
void QPainterSurface::begin_painter() {
    QImage& target = page_flip_ ? back_page_ : client_.image();
    if (target.isNull()) {
        return;  // a minimised window has no client area to draw on
    }
    painter_.begin(&target);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setFont(font_);
    painter_.setPen(pens_[pen_]);
    painter_.setBrush(brushes_[brush_]);
    set_logical_screen();
}

// The painter's window and viewport hold the logical screen. Like GDI, which rounds every
// logical point to its device pixel before it draws, the surface maps the points itself
// with that mapping and draws lines, rectangles and polygons in device pixels; only text is
// drawn through the mapping, so that the font is stretched with the screen.
void QPainterSurface::set_logical_screen() {
    client_size_ = client_.image().size();
    painter_.setWindow(0, 0, logical_width, logical_height);
    painter_.setViewport(0, 0, client_size_.width(), client_size_.height());
    to_device_ = painter_.combinedTransform();
    painter_.setViewTransformEnabled(false);
}

void QPainterSurface::fit_to_client() {
    if (!created_) {
        return;
    }
    if (painter_.isActive()) {
        set_logical_screen();
    } else {
        begin_painter();
    }
}

void QPainterSurface::client_about_to_resize() {
    if (!page_flip_ && painter_.isActive()) {
        painter_.end();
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
    const QImage* target = static_cast<const QImage*>(painter_.device());
    const double width = target != nullptr ? target->width() : 0.0;
    const double height = target != nullptr ? target->height() : 0.0;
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
    if (painter_.isActive()) {
        painter_.setPen(pens_[colour]);
        painter_.setBrush(brushes_[colour]);
    }
}

void QPainterSurface::select_brush(std::int32_t colour) {
    if (!created_ || !is_colour_index(colour)) {
        return;
    }
    brush_ = colour;
    if (painter_.isActive()) {
        painter_.setBrush(brushes_[colour]);
    }
}

void QPainterSurface::select_fill_colour(std::int32_t colour) {
    if (is_colour_index(colour)) {
        fill_ = colour;
    }
}

void QPainterSurface::fill_screen() {
    if (!painter_.isActive() || fill_ < 0) {
        return;
    }
    const QRectF rect = device_rect(0, 0, logical_width, logical_height);
    if (!rect.isNull()) {
        painter_.fillRect(rect, brushes_[fill_]);
    }
}

// The rectangle covers its device pixels up to, not including, the right and bottom corner:
// the outermost ring of them in the pen's colour and the inside in the brush's.
void QPainterSurface::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) {
    if (!painter_.isActive()) {
        return;
    }
    const QRectF rect = device_rect(left, top, right, bottom);
    if (rect.isNull()) {
        return;
    }
    painter_.fillRect(rect, colours_[pen_]);
    if (rect.width() > 2.0 && rect.height() > 2.0) {
        painter_.fillRect(rect.adjusted(1.0, 1.0, -1.0, -1.0), brushes_[brush_]);
    }
}

// The corners are rounded to device pixels first; the fill then takes the pixels whose centres
// lie inside (edges on the left and top, not those on the right and bottom) and the pen draws
// every edge. Along a slanting edge the two rasterisers may choose a different pixel where the
// edge passes exactly half-way between two.
void QPainterSurface::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    if (!painter_.isActive() || points == nullptr || count < 2) {
        return;
    }
    polygon_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        polygon_[static_cast<std::size_t>(i)] = to_device(points[i].x, points[i].y);
    }
    painter_.drawPolygon(polygon_.data(), count, Qt::OddEvenFill);
}

// The line runs between the device pixels of its two ends and leaves out the last one. Qt
// leaves out the end with the larger coordinate along the line's longer axis, so a line that
// runs toward smaller coordinates is moved one pixel step along itself, away from its last
// point. The ends are then GDI's; a slanting line's pixels in between may differ by one from
// GDI's where the line passes exactly half-way between two.
void QPainterSurface::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    if (!painter_.isActive()) {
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
    painter_.drawLine(QLineF(from, to));
}

// The text cell's top-left corner is put at (x, y). The em is a whole number of logical units,
// so the cell comes out within half a unit of GDI's 12.
void QPainterSurface::draw_text(std::int32_t x, std::int32_t y, const char* text) {
    if (!painter_.isActive() || text == nullptr || text[0] == '\0') {
        return;
    }
    const auto length = static_cast<qsizetype>(std::strlen(text));
    text_.resize(length);
    QChar* characters = text_.data();
    for (qsizetype i = 0; i < length; ++i) {
        characters[i] = QChar(static_cast<uchar>(text[i]));
    }
    painter_.setViewTransformEnabled(true);
    painter_.drawText(QPointF(static_cast<double>(x), static_cast<double>(y) + font_ascent_), text_);
    painter_.setViewTransformEnabled(false);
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
}

void QPainterSurface::release_surface() {
    if (!created_) {
        return;
    }
    if (painter_.isActive()) {
        painter_.end();
    }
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
