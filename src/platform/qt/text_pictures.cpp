#include "platform/qt/text_pictures.h"

#include <QFontMetricsF>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstring>


namespace avilo::platform {

void TextPictures::clear() {
    for (Picture& picture : pictures_) {
        picture = Picture{};
    }
    next_ = 0;
    scratch_ = QImage();
}

bool TextPictures::draw(QPainter& painter, QSize target, const QTransform& to_device, const QFont& font,
                        double ascent, const QPen& pen, std::int32_t colour, std::int32_t x, std::int32_t y,
                        const QString& text) {
    if (to_device != mapping_ || target != target_) {
        clear();
        mapping_ = to_device;
        target_ = target;
    }
    for (const Picture& picture : pictures_) {
        if (picture.colour == colour && picture.x == x && picture.y == y && picture.text == text) {
            painter.drawImage(picture.at, picture.image);
            return true;
        }
    }
    Picture& picture = pictures_[next_];
    next_ = (next_ + 1) % capacity;
    picture = Picture{};
    if (!make(picture, target, to_device, font, ascent, pen, x, y, text)) {
        return false;
    }
    // A copy of its own: sharing the caller's reused buffer would make its next change allocate.
    picture.text = QString(text.constData(), text.size());
    picture.x = x;
    picture.y = y;
    picture.colour = colour;
    painter.drawImage(picture.at, picture.image);
    return true;
}

// The text is drawn within a margin of one em around its cell, clipped to that area; a pixel
// on the margin's edge would mean the text may reach beyond it, and then it is not kept. The
// scratch image keeps the target's device pixels from its top-left corner, so that the text is
// drawn under exactly the mapping it has on the target, and its pixels come out the same.
bool TextPictures::make(Picture& picture, QSize target, const QTransform& to_device, const QFont& font,
                        double ascent, const QPen& pen, std::int32_t x, std::int32_t y, const QString& text) {
    const QFontMetricsF metrics(font);
    const double em = font.pixelSize();
    const QRectF logical(x - em, y - em, metrics.horizontalAdvance(text) + 2.0 * em, metrics.height() + 2.0 * em);
    const QRectF mapped = to_device.mapRect(logical);
    const QRect margin(QPoint(static_cast<int>(std::floor(mapped.left())), static_cast<int>(std::floor(mapped.top()))),
                       QPoint(static_cast<int>(std::ceil(mapped.right())), static_cast<int>(std::ceil(mapped.bottom()))));
    // Where the margin reaches beyond the target, the target's edge cuts the text off, and the
    // scratch image's edge, which lies there too, cuts it off alike.
    const QRect area = margin & QRect(QPoint(0, 0), target);
    if (area.width() < 3 || area.height() < 3) {
        return false;
    }
    if (scratch_.width() <= area.right() || scratch_.height() <= area.bottom()) {
        scratch_ = QImage(std::max(scratch_.width(), area.right() + 1), std::max(scratch_.height(), area.bottom() + 1),
                          QImage::Format_ARGB32_Premultiplied);
    }
    const auto row_bytes = static_cast<std::size_t>(area.width()) * 4u;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        std::memset(scratch_.scanLine(row) + static_cast<qsizetype>(area.left()) * 4, 0, row_bytes);
    }

    QPainter painter(&scratch_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(font);
    painter.setClipRect(area);
    painter.setWorldTransform(to_device);
    if (painter.combinedTransform() != to_device) {
        return false;
    }
    painter.setPen(pen);
    painter.drawText(QPointF(static_cast<double>(x), static_cast<double>(y) + ascent), text);
    painter.end();

    const auto touched = [&](int column, int row) {
        return reinterpret_cast<const QRgb*>(scratch_.constScanLine(row))[column] != 0;
    };
    for (int column = area.left(); column <= area.right(); ++column) {
        if ((area.top() == margin.top() && touched(column, area.top())) ||
            (area.bottom() == margin.bottom() && touched(column, area.bottom()))) {
            return false;
        }
    }
    for (int row = area.top(); row <= area.bottom(); ++row) {
        if ((area.left() == margin.left() && touched(area.left(), row)) ||
            (area.right() == margin.right() && touched(area.right(), row))) {
            return false;
        }
    }
    picture.at = area.topLeft();
    picture.image = scratch_.copy(area);
    return true;
}

}  // namespace avilo::platform
