#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "platform/display_list.h"
#include "platform/display_list_ring.h"
#include "platform/qt/painter_drawing.h"

class QPainter;

namespace avilo::platform {

// The window's frames as display lists. The tick records each frame into a list through the
// surface that surface() gives, under the tick lock, without drawing a pixel; at its flip_page
// the list becomes the latest frame and the frame-ready callback runs. The window's paint then
// replays the latest list with its own painter, straight into the pixels that go to the screen,
// so a frame's pixels are made once. Three lists take turns, so neither thread waits for the
// other beyond the swap of an index, and no frame is shown half-recorded. The offscreen client
// replays its frames the same way, into an image.
//
// Page flipping changes nothing here: a replay inside one paint is never seen half-drawn, and
// it has the pixels that a back page copied at flip_page would have.
class WindowFrames {
public:
    // Makes the window thread's pens, brushes and font; needs the application object.
    WindowFrames();
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    // The tick's surface: it records, and creating, fitting and releasing it touch no pixel.
    Surface& surface();

    // Called on the timer thread after each recorded frame; it must not wait for the window
    // thread. Set it before the first frame and clear it only once the ticks have stopped.
    void set_frame_ready(std::function<void()> callback) { frame_ready_ = std::move(callback); }

    // For the window thread's paint: draws the latest frame with the painter, open on the client
    // area, over the given size from the painter's origin. Straight replays the list with the
    // painter; otherwise the frame is replayed into an image of the window thread's own and
    // that image is drawn (for painters that are not on a raster image of one device pixel per
    // pixel). Before the first frame the area is black.
    void paint(QPainter& painter, QSize size, bool straight);

    // The font the frames' texts are drawn in. A client area of that font gives its painters the
    // font from the start, so that a paint need not set it, which would allocate.
    const QFont& font() const { return drawing_.font(); }

    // How many frames were recorded in all; safe from any thread.
    unsigned long frame_count() const { return ring_.presented_count(); }

private:
    static DisplayList* frame_done(void* context, DisplayList& finished);

    DisplayListRing ring_;
    std::unique_ptr<RecordingDisplaySurface> recorder_;
    std::function<void()> frame_ready_;
    PainterDrawing drawing_;  // the window thread's
    QImage picture_;          // the window thread's image for a replay that cannot go straight
};

}  // namespace avilo::platform
