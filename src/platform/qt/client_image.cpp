#include "platform/qt/client_image.h"

#include <utility>

#include "platform/qt/surface_qpainter.h"

namespace avilo::platform {

ClientImage::ClientImage(QSize size) {
    for (QImage& buffer : buffers_) {
        buffer = QImage(size, QImage::Format_RGB32);
        buffer.fill(Qt::black);
    }
}

void ClientImage::resize(QSize size) {
    if (surface_ != nullptr) {
        surface_->client_about_to_resize();
    }
    std::lock_guard<std::mutex> lock(present_mutex_);
    for (QImage& buffer : buffers_) {
        buffer = QImage(size, QImage::Format_RGB32);
        buffer.fill(Qt::black);
    }
}

void ClientImage::present() {
    {
        std::lock_guard<std::mutex> lock(present_mutex_);
        // The next frame goes into the image that is neither the new latest frame nor the one
        // the window shows (the three indices add up to 0 + 1 + 2); the latest frame it
        // replaces, if the window never showed it, is drawn over.
        static_assert(buffer_count == 3);
        latest_ = drawn_;
        drawn_ = 0 + 1 + 2 - latest_ - shown_;
    }
    if (frame_ready_) {
        frame_ready_();
    }
}

void ClientImage::set_frame_ready(std::function<void()> callback) { frame_ready_ = std::move(callback); }

const QImage& ClientImage::show_latest() {
    std::lock_guard<std::mutex> lock(present_mutex_);
    shown_ = latest_;
    return buffers_[shown_];
}

QImage ClientImage::presented() const {
    std::lock_guard<std::mutex> lock(present_mutex_);
    return buffers_[latest_].copy();
}

}  // namespace avilo::platform
