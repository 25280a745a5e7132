#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>
#include <mutex>

#include "platform/surface.h"

namespace avilo::platform {

// The window's client area as an image the window owns. The surface draws into it (or copies
// its back page into it at flip_page); the window shows the latest presented copy.
class ClientImage {
public:
    explicit ClientImage(QSize size);

    // The live client image. Resized only on the window thread, under the tick lock.
    QImage& image() { return image_; }
    void resize(QSize size);

    // Copies the live image into the presented frame (called by the surface at the end of
    // flip_page, on the timer thread) and then calls the frame-ready callback, which must not
    // wait for the window thread (the window posts itself an update).
    void present();
    void set_frame_ready(std::function<void()> callback);

    // The latest presented frame; safe from any thread.
    QImage presented() const;

private:
    QImage image_;
    mutable std::mutex present_mutex_;
    QImage presented_;
    std::function<void()> frame_ready_;
};

// The drawing surface on QImage and QPainter: 16 brushes and pens, the 12-unit "Arial" font and
// the 640 by 350 logical screen stretched over the client image, with an optional back page the
// size of a full-screen client area.
class QPainterSurface final : public Surface {
public:
    QPainterSurface(ClientImage& client, QSize full_screen_client);
    ~QPainterSurface() override;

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

private:
    // Implementation state is the surface's own business.
    struct State;
    State* state_ = nullptr;
    ClientImage& client_;
    QSize full_screen_;
};

}  // namespace avilo::platform
