#include "platform/qt/glyph_text.h"

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace avilo::platform {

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

namespace {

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

}  // namespace

const TextGlyphs* text_glyphs_for(const QFont& font) {
    std::lock_guard<std::mutex> lock(text_glyphs_mutex);
    if (!text_glyphs_table) {
        text_glyphs_table = make_text_glyphs(font);
    }
    return text_glyphs_table->font == font ? text_glyphs_table.get() : nullptr;
}

namespace {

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

}  // namespace

bool glyphs_drawn_as_outlines(const QFont& font, const QTransform& to_device) {
    return !glyphs_drawn_from_cache(font.pixelSize(), to_device);
}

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

}  // namespace avilo::platform
