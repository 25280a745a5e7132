#pragma once

#include <QWidget>
#include <functional>

#include "platform/qt/window_frames.h"

class QPaintEvent;
class QResizeEvent;

namespace avilo {

// The client area. It never clears its own background: every frame covers it whole, and
// between frames a paint draws the latest recorded one again, so a key pressed between two
// ticks shows with the next tick and not before.
//
// The timer thread tells it of each presented frame through an eventfd: the thread adds one to
// the counter, which neither allocates nor waits, and the window thread's socket notifier reads
// the counter back to zero and asks for a repaint. Frames presented before the repaint count as
// one notice.
class ClientView final : public QWidget {
public:
    ClientView(QWidget* parent, platform::WindowFrames& frames, std::function<void()> resized);
    ~ClientView() override;

    // Called on the timer thread after each presented frame. A full counter (EAGAIN) means a
    // notice is pending already. Where no eventfd could be made the repaint is posted instead,
    // which allocates but still does not wait.
    void notice_frame();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void take_frame_notice();

    platform::WindowFrames& frames_;
    std::function<void()> resized_;
    int frame_notice_;  // eventfd counting presented frames not yet noticed; -1 if none was made
};

}  // namespace avilo
