#include "platform/qt/text_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/offscreen_client.h"
#include "platform/qt/painter_drawing.h"
#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

QColor palette_colour(int index) {
    const std::uint32_t value = palette[index];
    return QColor(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                  static_cast<int>((value >> 16) & 0xffu));
}

// A text too large for Qt's glyph cache, drawn through the kept pictures, has exactly the pixels
// that drawText gives it under the same mapping: when first drawn and when drawn again from its
// picture, over a background of another colour, at the top-left and bottom-right edges where
// the client area cuts it off, and beside other texts kept at the same time.
TEST(TextPicturesTest, AKeptTextHasDrawTextsPixels) {
    avilo::testing::reset_program_state();
    ensure_gui_application();
    struct Case {
        const char* name;
        int width;
        int height;
        std::int32_t x;
        std::int32_t y;
        const char* text;
        int colour;
    };
    const Case cases[] = {
        {"the speed at 4K", 3840, 2160, 560, 5, "speed: 123", 12},
        {"the altitude at 4K", 3840, 2160, 560, 20, "alt:   -45", 12},
        {"kerned pairs, stretched unevenly", 5000, 2900, 100, 100, "AVAVWA Ty.", 0},
        {"cut off at the top left", 3840, 2160, -5, -6, "speed: 9", 1},
        {"cut off at the bottom right", 4000, 2300, 610, 342, "alt: 12345", 14},
        {"every printable character", 3000, 4000, 3, 150, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size(c.width, c.height);
        PainterDrawing drawing;
        drawing.create_surface(0);

        QImage expected(size, QImage::Format_RGB32);
        expected.fill(palette_colour(9));
        {
            QPainter painter(&expected);
            drawing.prepare(painter);
            painter.setWindow(0, 0, logical_width, logical_height);
            painter.setViewport(0, 0, c.width, c.height);
            painter.setPen(QPen(QBrush(palette_colour(c.colour)), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawText(QPointF(300, 200 + drawing.font_ascent()), QStringLiteral("beside"));
            painter.drawText(QPointF(c.x, c.y + drawing.font_ascent()), QString::fromLatin1(c.text));
        }

        for (const char* pass : {"first drawn", "drawn again from its picture"}) {
            SCOPED_TRACE(pass);
            QImage drawn(size, QImage::Format_RGB32);
            drawn.fill(palette_colour(9));
            QPainter painter(&drawn);
            drawing.prepare(painter);
            drawing.map_logical_screen(painter, size);
            drawing.draw_with(&painter, size);
            drawing.select_colour(c.colour);
            drawing.draw_text(300, 200, "beside");
            drawing.draw_text(c.x, c.y, c.text);
            painter.end();
            int differing = 0;
            for (int y = 0; y < c.height; ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
                for (int x = 0; x < c.width; ++x) {
                    differing += a[x] != b[x] ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
}  // namespace avilo::platform
