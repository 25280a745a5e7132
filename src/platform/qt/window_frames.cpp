/*
 * Frames pass from the tick's recorder to the window's paint through ring_. When a list is
 * finished, frame_done presents it and hands the recorder the next one to fill. On the window
 * thread, paint takes the latest and replays it through drawing_.
 */
#include "platform/qt/window_frames.h"

#include <QPainter>

namespace avilo::platform {

// ring_ is declared before recorder_, so its first list exists when the recorder takes it.
WindowFrames::WindowFrames()
    : recorder_(std::make_unique<RecordingDisplaySurface>(nullptr, ring_.drawn(), &frame_done, this)) {
    drawing_.create_surface(0);
}

WindowFrames::~WindowFrames() = default;

Surface& WindowFrames::surface() { return *recorder_; }

DisplayList* WindowFrames::frame_done(void* context, DisplayList&) {
    auto* frames = static_cast<WindowFrames*>(context);
    DisplayList& next = frames->ring_.present();
    // Called after the swap, so a paint it prompts finds the new frame.
    if (frames->frame_ready_) {
        frames->frame_ready_();
    }
    return &next;
}

void WindowFrames::paint(QPainter& painter, QSize size, bool straight) {
    if (size.isEmpty()) {
        return;
    }
    if (ring_.presented_count() == 0) {
        painter.fillRect(0, 0, size.width(), size.height(), Qt::black);
        return;
    }
    // The shown list is not recorded over until a later paint shows a newer one.
    const DisplayList& frame = ring_.show_latest();
    if (straight) {
        drawing_.replay_onto(painter, size, frame);
        return;
    }
    if (picture_.size() != size) {
        picture_ = QImage(size, QImage::Format_RGB32);
        picture_.fill(Qt::black);
    }
    QPainter picture_painter(&picture_);
    drawing_.replay_onto(picture_painter, size, frame);
    picture_painter.end();
    painter.drawImage(0, 0, picture_);
}

}  // namespace avilo::platform
