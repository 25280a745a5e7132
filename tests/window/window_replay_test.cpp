// A recorded frame replayed in a widget's paint, with the widget's own painter, as the client
// area is to draw its frames: the widget sits inside another at an offset, so the painter draws
// through the offset and clip of the window's backing store, and must still give the pixels the
// offscreen client gives for the same frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/display_list.h"
#include "platform/qt/offscreen_client.h"
#include "platform/qt/painter_drawing.h"
#include "test_support/platform_doubles.h"
#include "test_support/scripted_frames.h"

namespace avilo {
namespace {

class ReplayWidget final : public QWidget {
public:
    ReplayWidget(QWidget* parent, platform::PainterDrawing& replayer, const platform::DisplayList& list)
        : QWidget(parent), replayer_(replayer), list_(list) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        replayer_.replay_onto(painter, size(), list_);
    }

private:
    platform::PainterDrawing& replayer_;
    const platform::DisplayList& list_;
};

// Keeps the finished frame's list as it is and records on into the spare one.
platform::DisplayList* record_into_spare(void* spare, platform::DisplayList&) {
    return static_cast<platform::DisplayList*>(spare);
}

TEST(WindowReplayTest, AFrameReplayedInAPaintHasTheOffscreenClientsPixels) {
    avilo::testing::reset_program_state();
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {{"logical size", 640, 350}, {"stretched unevenly", 1001, 437}, {"shrunk", 97, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::OffscreenClient offscreen(c.width, c.height);
        offscreen.surface().create_surface(0);
        avilo::testing::draw_scripted_frame(offscreen.surface(), 0);
        offscreen.surface().flip_page();

        platform::PainterDrawing replayer;
        auto list = std::make_unique<platform::DisplayList>();
        auto spare = std::make_unique<platform::DisplayList>();
        platform::RecordingDisplaySurface recorder(&replayer, *list, &record_into_spare, spare.get());
        recorder.create_surface(0);
        avilo::testing::draw_scripted_frame(recorder, 0);
        recorder.flip_page();

        QWidget window;
        window.resize(c.width + 50, c.height + 30);
        ReplayWidget view(&window, replayer, *list);
        view.setGeometry(37, 21, c.width, c.height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                differing += (shown.pixel(37 + x, 21 + y) & 0xffffffu) != offscreen.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        recorder.release_surface();
        offscreen.surface().release_surface();
    }
}

}  // namespace
}  // namespace avilo
