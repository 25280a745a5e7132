/*
 * Paints a ready-made figure with Qt and stores the result as a file. The figure already holds
 * pixel coordinates, so nothing here lays out or scales. write_plot opens a buffer in memory, sets
 * a painter on either an SVG generator or an image, and lets draw paint the boxes, paths, marks
 * and labels in that order. Only when the picture is complete does write_bytes put the buffer on
 * disk.
 */
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/qt/offscreen_client.h"
#include "platform/qt/text_font.h"
#include "plot/plot_drawing.h"

namespace avilo::tool {
namespace {

// At this resolution 960 pixels are written as 254 mm, which a viewer counting 96 pixels to the
// inch shows as 960 pixels again.
constexpr int screen_dots_per_inch = 96;

QColor colour_of(PlotColour c) { return QColor(c.red, c.green, c.blue); }

QRectF rect_of(const PlotRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

void draw_mark(QPainter& painter, const PlotMark& m) {
    const double h = m.size / 2;
    const QPointF c(m.at.x, m.at.y);
    // mark_box in plot_figure.cpp repeats this pen width, and the cross's below, to know how far a
    // mark reaches; change them together.
    painter.setPen(QPen(colour_of(m.colour), std::max(1.0, m.size / 6)));
    painter.setBrush(colour_of(m.colour));
    switch (m.shape) {
        case PlotShape::square: painter.drawRect(QRectF(c.x() - h, c.y() - h, m.size, m.size)); break;
        case PlotShape::circle: painter.drawEllipse(c, h, h); break;
        case PlotShape::triangle:
            painter.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - h), QPointF(c.x() + h, c.y() + h),
                                           QPointF(c.x() - h, c.y() + h)}));
            break;
        case PlotShape::diamond:
            painter.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - h), QPointF(c.x() + h, c.y()),
                                           QPointF(c.x(), c.y() + h), QPointF(c.x() - h, c.y())}));
            break;
        case PlotShape::ring:
            // Without a brush only the outline is painted, so what lies under the ring stays
            // visible.
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, h, h);
            break;
        case PlotShape::arrow: {
            // A head whose tip lies ahead of the point along the direction and whose back is behind it.
            const QPointF ahead(m.direction.x * h, m.direction.y * h);
            const QPointF across(-m.direction.y * h * 0.8, m.direction.x * h * 0.8);
            painter.drawPolygon(QPolygonF({c + ahead, c - ahead + across, c - ahead * 0.4, c - ahead - across}));
            break;
        }
        case PlotShape::cross:
            painter.setPen(QPen(colour_of(m.colour), std::max(1.5, m.size / 4)));
            painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
            painter.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
            break;
    }
}

void draw_label(QPainter& painter, const PlotLabel& l) {
    QFont font(platform::text_font_family());
    // Qt takes whole pixel sizes above zero, so 13.6 becomes 14 and anything that rounds to 0
    // becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(l.size + 0.5)));
    painter.setFont(font);
    painter.setPen(colour_of(l.colour));
    const QString text = QString::fromUtf8(l.text.c_str());
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // drawText starts at the left end of the text, so a centred label moves back by half its
    // measured width and a right-anchored one by all of it.
    const double shift = l.anchor == PlotAnchor::left ? 0.0 : l.anchor == PlotAnchor::centre ? -width / 2 : -width;
    // The baseline sits below the middle by half the height of a capital letter.
    const double baseline = metrics.capHeight() / 2;
    painter.save();
    painter.translate(l.at.x, l.at.y);
    if (l.upright) {
        // A quarter turn anticlockwise makes the text read upwards. The shift and the baseline are
        // applied in the turned frame, so the anchor then works along the vertical.
        painter.rotate(-90.0);
    }
    painter.drawText(QPointF(shift, baseline), text);
    painter.restore();
}

// Later items cover earlier ones: the boxes are filled first, as they would hide the curves, and
// the labels come last so that no line or mark crosses them.
void draw(QPainter& painter, const PlotFigure& figure) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlotBox& box : figure.boxes) {
        painter.fillRect(rect_of(box.rect), colour_of(box.fill));
        if (box.outlined) {
            painter.setPen(QPen(QColor(80, 80, 80), 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect_of(box.rect));
        }
    }
    for (const PlotPath& path : figure.paths) {
        QPolygonF line;
        for (const PlotPoint& p : path.points) {
            line << QPointF(p.x, p.y);
        }
        // The clip cuts this path off at its own rectangle; restoring afterwards keeps it from
        // cutting the next path, the marks and the labels.
        painter.save();
        painter.setClipRect(rect_of(path.clip));
        QPen pen(colour_of(path.colour), path.width);
        pen.setStyle(path.dash == PlotDash::dashed ? Qt::DashLine : Qt::SolidLine);
        // Flat caps keep dashes from growing into their gaps, and round joins avoid long spikes
        // where a curve turns sharply.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolyline(line);
        painter.restore();
    }
    for (const PlotMark& mark : figure.marks) {
        draw_mark(painter, mark);
    }
    for (const PlotLabel& label : figure.labels) {
        draw_label(painter, label);
    }
}

bool write_bytes(const std::string& path, const QByteArray& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file) ==
                         static_cast<std::size_t>(bytes.size());
    // Kept before fclose, which may set errno itself.
    const int write_errno = errno;
    // fclose stands first so that the file is closed even after a failed write. It can fail on its
    // own, since buffered bytes may reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        error = std::strerror(written ? errno : write_errno);
        return false;
    }
    return true;
}

}  // namespace

bool write_plot(const PlotFigure& figure, const std::string& path, std::string& error) {
    // Comes first because Qt needs a GUI application before fonts are used.
    platform::ensure_gui_application();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (path.ends_with(".svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(figure.width, figure.height));
        svg.setViewBox(QRect(0, 0, figure.width, figure.height));
        // Its size is written in millimetres; at the resolution of a screen a pixel is a pixel.
        svg.setResolution(screen_dots_per_inch);
        svg.setTitle("avilo plot");
        QPainter painter(&svg);
        draw(painter, figure);
        // The generator completes its document when painting ends, so this must come before the
        // buffer is closed.
        painter.end();
    } else {
        QImage image(figure.width, figure.height, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter, figure);
        painter.end();
        // A width or height of zero gives a null image, which cannot be saved, so that case ends
        // here too. The file at path has not been touched yet.
        if (!image.save(&buffer, "PNG")) {
            error = "the PNG could not be made";
            return false;
        }
    }
    buffer.close();
    return write_bytes(path, bytes, error);
}

}  // namespace avilo::tool
