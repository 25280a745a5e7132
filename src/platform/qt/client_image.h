#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <mutex>

namespace avilo::platform {

class QPainterSurface;

// A client area as three images of its size that take turns, for the offscreen client (the
// window records its frames as display lists instead): the surface draws the next frame into
// one (or copies its back page into it at flip_page), the latest presented frame is another,
// and a reader shows the third, the one it showed last. Presenting a frame only swaps which
// image is which, so a frame copies nothing more, and the surface never draws into an image a
// reader may be reading.
class ClientImage {
public:
    static constexpr int buffer_count = 3;

    explicit ClientImage(QSize size);

    // The image the surface draws the next frame into; resized and read only on the thread
    // that draws.
    QImage& image() { return buffers_[drawn_]; }
    // Ends the painters of a surface that draws straight into these images before the images
    // are replaced; fit_to_client then opens them again on the new ones.
    void resize(QSize size);

    // Makes the image just drawn the latest presented frame and gives the surface another one
    // to draw into (called by the surface at the end of flip_page), then calls the frame-ready
    // callback, which must not wait for the reader.
    void present();
    // Set before the first frame is presented: present reads the callback without a lock.
    void set_frame_ready(std::function<void()> callback);

    // For a reader on another thread: the latest presented frame, which from now on is the shown
    // one. The surface does not draw into it until a later frame is shown, so the reader may
    // read it without a lock until then, but must not keep a copy of it (a shared
    // QImage would make the surface copy the image before drawing into it again).
    const QImage& show_latest();

    // Calls f with the latest presented frame, under the lock, without copying it.
    template <class F>
    void with_presented(F f) const {
        std::lock_guard<std::mutex> lock(present_mutex_);
        f(static_cast<const QImage&>(buffers_[latest_]));
    }

    // A copy of its own of the latest presented frame; safe from any thread.
    QImage presented() const;

private:
    friend class QPainterSurface;

    QImage buffers_[buffer_count];           // all of the client's size
    mutable std::mutex present_mutex_;
    int drawn_ = 0;                          // the next frame's image; changed under both locks
    int latest_ = 1;                         // the latest presented frame; guarded by present_mutex_
    int shown_ = 2;                          // the reader's shown frame; guarded by present_mutex_
    std::function<void()> frame_ready_;
    QPainterSurface* surface_ = nullptr;     // the surface drawing on these images, told of resizes
};

}  // namespace avilo::platform
