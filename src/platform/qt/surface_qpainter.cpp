#include "platform/qt/surface_qpainter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLineF>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace avilo::platform {

namespace {

QColor palette_colour(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

bool is_colour_index(std::int32_t colour) { return colour >= 0 && colour < palette_size; }

// Copies one row of pixels. On x86-64 the C library copies rows of a few kilobytes with
// "rep movsb", which some processors run ten times slower than plain vector moves when the two
// images lie at certain distances from each other; the plain SSE2 moves keep every frame's copy
// near the speed of memory.
void copy_row(uchar* target, const uchar* source, std::size_t bytes) {
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 48), d);
    }
    if (i < bytes) {
        std::memcpy(target + i, source + i, bytes - i);
    }
#else
    std::memcpy(target, source, bytes);
#endif
}

// Copies the rows of the top-left width by height part of one image into another of the same
// format.
void copy_pixels(const QImage& from, QImage& to, int width, int height) {
    const auto row_bytes = static_cast<std::size_t>(width) * 4u;
    uchar* target = to.bits();
    const uchar* source = from.constBits();
    for (int y = 0; y < height; ++y) {
        copy_row(target + static_cast<qsizetype>(y) * to.bytesPerLine(),
                 source + static_cast<qsizetype>(y) * from.bytesPerLine(), row_bytes);
    }
}

// QPainter::drawText lays its text out anew on every call, and the layout allocates. The
// surface's texts are short lines of printable ASCII, so their layout is put together from what
// Qt's own layout gave once for the surface's font: the glyph of every character and the
// advance of every character before every other (the pairs carry the kerning). The glyphs are
// then drawn with drawGlyphRun at the very device positions that drawText computes, so the
// pixels are the same; a text with any other character is drawn with drawText.
struct TextGlyphs {
    static constexpr int first = 32;                  // space
    static constexpr int end = 127;                   // one past '~'
    static constexpr std::int32_t no_advance = INT_MIN;
    QFont font;                                       // the font the table was made with
    QRawFont raw_font;                                // the font engine of every glyph
    quint32 glyph[end] = {};                          // glyph index of each character
    bool usable[end] = {};                            // the character lays out as one glyph
    std::int32_t advance[end][end];                   // [a][b]: pen advance after a before b, 1/64 unit
};

QList<QGlyphRun> laid_out(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return layout.glyphRuns();
}

// The advances between consecutive glyphs of a text, when Qt lays it out as one run of exactly
// the characters' own glyphs; false otherwise.
bool pen_advances(const TextGlyphs& t, const QString& text, std::vector<std::int32_t>& advances) {
    const QList<QGlyphRun> runs = laid_out(text, t.font);
    if (runs.size() != 1 || !(runs[0].rawFont() == t.raw_font)) {
        return false;
    }
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != text.size() || positions.size() != text.size() || positions[0].x() != 0.0) {
        return false;
    }
    advances.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (glyphs[i] != t.glyph[text[i].unicode()] || positions[i].y() != positions[0].y()) {
            return false;
        }
        if (i > 0) {
            const double step = (positions[i].x() - positions[i - 1].x()) * 64.0;
            if (step != std::floor(step)) {
                return false;
            }
            advances.push_back(static_cast<std::int32_t>(step));
        }
    }
    return true;
}

std::unique_ptr<TextGlyphs> make_text_glyphs(const QFont& font) {
    auto t = std::make_unique<TextGlyphs>();
    t->font = font;
    for (auto& row : t->advance) {
        std::fill(std::begin(row), std::end(row), TextGlyphs::no_advance);
    }
    const QList<QGlyphRun> space = laid_out(QStringLiteral(" "), font);
    if (space.size() != 1) {
        return t;
    }
    t->raw_font = space[0].rawFont();
    for (int c = TextGlyphs::first; c < TextGlyphs::end; ++c) {
        const QList<QGlyphRun> runs = laid_out(QString(QChar(c)), font);
        if (runs.size() == 1 && runs[0].rawFont() == t->raw_font && runs[0].glyphIndexes().size() == 1 &&
            runs[0].positions().size() == 1 && runs[0].positions()[0].x() == 0.0) {
            t->glyph[c] = runs[0].glyphIndexes()[0];
            t->usable[c] = true;
        }
    }
    // One layout per first character a of "a b a c a d ... a" gives a's advance before every b
    // and every b's advance before a. Where that line does not lay out glyph by glyph (a
    // ligature), each pair is laid out alone.
    std::vector<std::int32_t> advances;
    for (int a = TextGlyphs::first; a < TextGlyphs::end; ++a) {
        if (!t->usable[a]) {
            continue;
        }
        QString line{QChar(a)};
        for (int b = TextGlyphs::first; b < TextGlyphs::end; ++b) {
            if (t->usable[b]) {
                line += QChar(b);
                line += QChar(a);
            }
        }
        if (pen_advances(*t, line, advances)) {
            for (qsizetype i = 1; i + 1 < line.size(); i += 2) {
                const int b = line[i].unicode();
                t->advance[a][b] = advances[static_cast<std::size_t>(i - 1)];
                t->advance[b][a] = advances[static_cast<std::size_t>(i)];
            }
            continue;
        }
        for (int b = TextGlyphs::first; b < TextGlyphs::end; ++b) {
            for (const QString& pair : {QString(QChar(a)) + QChar(b), QString(QChar(b)) + QChar(a)}) {
                if (t->usable[b] && pen_advances(*t, pair, advances)) {
                    t->advance[pair[0].unicode()][pair[1].unicode()] = advances[0];
                }
            }
        }
    }
    // A pair that a later line laid out differently from an earlier one is left to drawText.
    return t;
}

// The table of the surface font, made once by the first surface and kept for the process: every
// surface asks for the same font, and a surface whose font differs draws with drawText.
std::mutex text_glyphs_mutex;
std::unique_ptr<TextGlyphs> text_glyphs_table;  // guarded by text_glyphs_mutex until made

const TextGlyphs* text_glyphs_for(const QFont& font) {
    std::lock_guard<std::mutex> lock(text_glyphs_mutex);
    if (!text_glyphs_table) {
        text_glyphs_table = make_text_glyphs(font);
    }
    return text_glyphs_table->font == font ? text_glyphs_table.get() : nullptr;
}

// Qt draws a glyph from its glyph cache, rather than as a path, only while the glyph's size on
// the device stays within QT_MAX_CACHED_GLYPH_SIZE (64 pixels unless the environment says
// otherwise); drawGlyphRun and drawText draw a larger glyph differently, so only the cached
// sizes are drawn from the table.
bool glyphs_drawn_from_cache(double pixel_size, const QTransform& to_device) {
    static const bool size_limit_changed = std::getenv("QT_MAX_CACHED_GLYPH_SIZE") != nullptr;
    constexpr double max_cached_glyph_size_squared = 64.0 * 64.0;
    return !size_limit_changed &&
           pixel_size * pixel_size * std::fabs(to_device.determinant()) <= max_cached_glyph_size_squared;
}

// The glyph run and the font engine of the thread that draws, made on its first text: Qt keeps
// its font engines per thread, and a run shared between threads would be written by both.
struct ThreadGlyphs {
    QFont font;          // the font raw_font was taken from
    QRawFont raw_font;   // this thread's engine of that font
    QGlyphRun run;       // reused for every text; it points into the caller's arrays
    bool warmed = false;
    QTransform warmed_scale;  // the device scale whose glyph images the engine holds
};

// The font engine keeps an image of every glyph it has drawn, per device scale and position
// within a pixel, and makes each on the glyph's first use. Drawing every character once at each
// 64th of a pixel, on a scratch image, makes them all before the first text of a scale, so that
// no later frame makes one.
void warm_glyph_images(ThreadGlyphs& mine, const TextGlyphs& table, const QTransform& scale) {
    constexpr int steps = 64;  // glyph positions are kept in 64ths of a pixel
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;
    for (int c = TextGlyphs::first; c < TextGlyphs::end; ++c) {
        if (!table.usable[c]) {
            continue;
        }
        for (int k = 0; k < steps; ++k) {
            glyphs.push_back(table.glyph[c]);
            positions.push_back(QPointF((16.0 + k / double(steps)) / scale.m11(), 32.0 / scale.m22()));
        }
    }
    QImage scratch(64, 64, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setWorldTransform(scale);
    QGlyphRun run;
    run.setRawFont(mine.raw_font);
    run.setRawData(glyphs.data(), positions.data(), static_cast<int>(glyphs.size()));
    painter.drawGlyphRun(QPointF(0.0, 0.0), run);
    painter.end();
    mine.warmed = true;
    mine.warmed_scale = scale;
}

ThreadGlyphs& thread_glyphs(const QFont& font) {
    thread_local ThreadGlyphs glyphs;
    if (!glyphs.raw_font.isValid() || !(glyphs.font == font)) {
        const QList<QGlyphRun> space = laid_out(QStringLiteral(" "), font);
        glyphs.font = font;
        glyphs.raw_font = space.size() == 1 ? space[0].rawFont() : QRawFont();
        glyphs.run.setRawFont(glyphs.raw_font);
        glyphs.warmed = false;
    }
    return glyphs;
}

// Draws the text with its top-left corner at (x, y) on the logical screen, the glyphs placed as
// drawText places them; false, having drawn nothing, where drawText must draw it.
bool draw_text_from_glyphs(QPainter& painter, const QFont& font, double ascent, const QTransform& to_device,
                           std::int32_t x, std::int32_t y, const char* text) {
    constexpr int max_glyphs = 64;
    const TextGlyphs* table = text_glyphs_for(font);
    if (table == nullptr || !glyphs_drawn_from_cache(font.pixelSize(), to_device)) {
        return false;
    }
    quint32 glyphs[max_glyphs];
    QPointF positions[max_glyphs];
    std::int32_t pen = 0;  // 1/64 logical unit from the text's start
    int count = 0;
    for (; text[count] != '\0'; ++count) {
        const auto c = static_cast<unsigned char>(text[count]);
        if (count == max_glyphs || c < TextGlyphs::first || c >= TextGlyphs::end || !table->usable[c]) {
            return false;
        }
        if (count > 0) {
            const std::int32_t advance = table->advance[static_cast<unsigned char>(text[count - 1])][c];
            if (advance == TextGlyphs::no_advance) {
                return false;
            }
            pen += advance;
        }
        glyphs[count] = table->glyph[c];
        positions[count] = QPointF(pen / 64.0, 0.0);
    }
    ThreadGlyphs& mine = thread_glyphs(font);
    if (!mine.raw_font.isValid()) {
        return false;
    }
    const QTransform scale(to_device.m11(), to_device.m12(), to_device.m21(), to_device.m22(), 0.0, 0.0);
    if (!mine.warmed || mine.warmed_scale != scale) {
        warm_glyph_images(mine, *table, scale);
    }
    mine.run.setRawData(glyphs, positions, count);
    // drawText maps each glyph by the logical-screen transform translated to the text's start,
    // which is what the world translation gives here; drawn from (0, 0), the glyph positions
    // reach the device through exactly that product.
    painter.setViewTransformEnabled(true);
    painter.setWorldTransform(QTransform::fromTranslate(static_cast<double>(x), static_cast<double>(y) + ascent));
    painter.drawGlyphRun(QPointF(0.0, 0.0), mine.run);
    painter.setWorldTransform(QTransform());
    painter.setWorldMatrixEnabled(false);
    painter.setViewTransformEnabled(false);
    mine.run.setRawData(nullptr, nullptr, 0);
    return true;
}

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
    const QImage* target = static_cast<const QImage*>(painter_->device());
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
