#include "platform/qt/surface_qpainter.h"

#include <algorithm>

#include "platform/qt/row_copy.h"

namespace avilo::platform {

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
    // A fresh device context holds a black pen, a white brush and black text.
    drawing_.create_surface(page_flip);
    page_flip_ = page_flip != 0;
    if (page_flip_) {
        back_page_ = QImage(full_screen_, QImage::Format_RGB32);
        back_page_.fill(Qt::black);
    }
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
            warm_up_painter(painter);
        }
    }
    follow_client_image();
}

// A painter makes some of its drawing state on its first rectangle, polygon, line and text. A
// frame on the client images goes to a different painter each time, so each painter draws one
// of each here, in the top-left corner, whose pixels are then put back as they were.
void QPainterSurface::warm_up_painter(QPainter& painter) {
    if (!painter.isActive()) {
        return;
    }
    draw_with(painter);
    QImage& target = *static_cast<QImage*>(painter.device());
    const QRect corner = drawing_.device_rect(0, 0, 16, 16).toAlignedRect() & target.rect();
    const QImage saved = target.copy(corner);
    drawing_.draw_rectangle(0, 0, 4, 4);
    // A zigzag of more corners and crossings than any frame's polygon grows the fill's buffers
    // once and for all.
    ScreenPoint zigzag[16];
    for (std::int32_t i = 0; i < 16; ++i) {
        zigzag[i] = ScreenPoint{i, i % 2 == 0 ? 0 : 15};
    }
    drawing_.draw_polygon(16, zigzag);
    drawing_.draw_line(0, 0, 4, 4);
    drawing_.draw_text(0, 0, "0");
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
    drawing_.prepare(painter);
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
    draw_with(*painter_);
}

void QPainterSurface::draw_with(QPainter& painter) {
    const QImage* target = painter.isActive() ? static_cast<const QImage*>(painter.device()) : nullptr;
    drawing_.draw_with(&painter, target != nullptr ? target->size() : QSize());
}

// Every painter maps the logical screen over the client image's size, the back page's too.
void QPainterSurface::set_logical_screen() {
    const QSize client = client_.image().size();
    for (QPainter& painter : painters_) {
        if (painter.isActive()) {
            drawing_.map_logical_screen(painter, client);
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

void QPainterSurface::select_colour(std::int32_t colour) { drawing_.select_colour(colour); }

void QPainterSurface::select_brush(std::int32_t colour) { drawing_.select_brush(colour); }

void QPainterSurface::select_fill_colour(std::int32_t colour) { drawing_.select_fill_colour(colour); }

void QPainterSurface::fill_screen() { drawing_.fill_screen(); }

void QPainterSurface::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    drawing_.draw_rectangle(left, top, right, bottom);
}

void QPainterSurface::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    drawing_.draw_polygon(count, points);
}

void QPainterSurface::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    drawing_.draw_line(x1, y1, x2, y2);
}

void QPainterSurface::draw_text(std::int32_t x, std::int32_t y, const char* text) { drawing_.draw_text(x, y, text); }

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
    drawing_.release_surface();
    back_page_ = QImage();
    created_ = false;
}

}  // namespace avilo::platform
