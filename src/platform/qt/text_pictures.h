#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <cstdint>

namespace avilo::platform {

// Qt fills a text whose glyphs are too large for its glyph cache as outlines, on every draw,
// which on a large client area costs more than the rest of the frame. The frame's texts change
// seldom, so such a text is drawn once with drawText onto a scratch image under the very same
// mapping, which gives exactly the pixels drawText gives on the client area, and that picture
// is kept; the same text at the same place in the same colour is then copied from it.
class TextPictures {
public:
    // Draws the text as drawText would with the painter, which draws in device pixels onto a
    // target of the given size through the logical-screen mapping to_device (the painter has
    // its view transform switched off); false, having drawn nothing, where the text cannot be
    // kept as a picture and drawText must draw it.
    bool draw(QPainter& painter, QSize target, const QTransform& to_device, const QFont& font, double ascent,
              const QPen& pen, std::int32_t colour, std::int32_t x, std::int32_t y, const QString& text);

    // Forgets every picture and the scratch image.
    void clear();

private:
    struct Picture {
        QString text;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t colour = -1;  // -1: no picture here
        QPoint at;                 // the picture's top-left device pixel
        QImage image;              // the text's pixels in its colour, transparent elsewhere
    };
    static constexpr int capacity = 8;

    bool make(Picture& picture, QSize target, const QTransform& to_device, const QFont& font, double ascent,
              const QPen& pen, std::int32_t x, std::int32_t y, const QString& text);

    QTransform mapping_;       // the mapping the pictures were made under
    QSize target_;             // the client size they were made for
    Picture pictures_[capacity];
    int next_ = 0;             // the picture to replace next
    QImage scratch_;           // device-sized from the top-left corner to the lowest, rightmost text
};

}  // namespace avilo::platform
