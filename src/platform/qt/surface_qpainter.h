#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

#include "platform/qt/client_image.h"
#include "platform/qt/painter_drawing.h"
#include "platform/surface.h"

namespace avilo::platform {

// The drawing surface on QImage and QPainter: 16 brushes and pens, the 12-unit "Arial" font and
// the 640 by 350 logical screen stretched over the client image, with an optional back page the
// size of a full-screen client area.
class QPainterSurface final : public Surface {
public:
    QPainterSurface(ClientImage& client, QSize full_screen_client);
    ~QPainterSurface() override;
    QPainterSurface(const QPainterSurface&) = delete;
    QPainterSurface& operator=(const QPainterSurface&) = delete;

    void create_surface(std::int32_t page_flip) override;
    void fit_to_client() override;
    void select_colour(std::int32_t colour) override;
    void select_brush(std::int32_t colour) override;
    void select_fill_colour(std::int32_t colour) override;
    void fill_screen() override;
    void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void draw_polygon(std::int32_t count, const ScreenPoint* points) override;
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void draw_text(std::int32_t x, std::int32_t y, const char* text) override;
    void flip_page() override;
    void release_surface() override;

    // Ends the painters when they are open on the client images, which are about to be
    // replaced. ClientImage::resize calls it itself; calling it again does no harm.
    void client_about_to_resize();

private:
    void begin_painters();
    void begin_painter(QPainter& painter, QImage& target);
    void end_painters();
    void warm_up_painter(QPainter& painter);
    void set_logical_screen();
    void follow_client_image();
    void draw_with(QPainter& painter);

    ClientImage& client_;
    QSize full_screen_;                      // client size of a full-screen window, in pixels

    bool created_ = false;                   // create_surface has run and release_surface has not
    bool page_flip_ = false;                 // drawing goes to back_page_ and flip_page copies it
    QImage back_page_;                       // full-screen sized, with page flipping only
    // Without page flipping one painter stays open on each client image and painter_ is the one
    // on the image being drawn; with page flipping the first is open on the back page.
    QPainter painters_[ClientImage::buffer_count];
    QPainter* painter_ = &painters_[0];
    PainterDrawing drawing_;                 // the pens, brushes, font and drawing calls
};

}  // namespace avilo::platform
