// Its own test program: it counts allocations with the allocation functions of
// counting_allocator.cpp, and makes the widget application that the client area needs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "game/settings.h"
#include "perf/allocation_flight.h"
#include "perf/counting_allocator.h"
#include "platform/qt/window_frames.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "view/drawing_surface.h"
#include "window/client_view.h"
#include "world/world.h"

namespace avilo {
namespace {

// What the paint of any widget costs: it fills its area and nothing else.
class PlainWidget final : public QWidget {
public:
    PlainWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkBlue);
    }
};

// Qt's own repaint (the paint event, the backing store and its flush) allocates a few blocks
// whatever the widget draws; the client area's paint, which replays the latest frame, must add
// none to them, and the ticks that record the frames none at all. (Where the client area is so
// large that Qt fills the texts as outlines, a text that changed is laid out by Qt, which
// allocates, once; the sizes here are those of Qt's glyph cache.)
TEST(WindowPaintAllocationTest, TicksAndPaintsOfTheClientAreaAllocateNoMoreThanAPlainWidgetsPaint) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool page_flip;
        bool cloudy;
    };
    const Case cases[] = {
        {"default window, cloudy", 640, 350, false, true},
        {"full HD, clear, page flip", 1920, 1080, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::WindowFrames frames;
        ClientView view(nullptr, frames, [] {});
        view.resize(c.width, c.height);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        PlainWidget plain;
        plain.resize(c.width, c.height);
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));

        platform::services().surface = &frames.surface();
        set_weather(c.cloudy ? "CLOUDY" : "CLEAR");
        drawing_surface.page_flip = c.page_flip ? 1 : 0;
        load_aircraft("");
        calibrate_joystick();
        // The warm-up: the first frame and paint make the painter's and the glyphs' state.
        perf::hold_controls(1);
        frame_tick(1);
        view.repaint();
        plain.repaint();

        long ticks = 0;
        long paints = 0;
        long plain_paints = 0;
        for (int tick = 2; tick <= perf::flight_ticks; ++tick) {
            perf::hold_controls(tick);
            ticks += perf::allocations_made_by([] { frame_tick(1); });
            paints += perf::allocations_made_by([&] { view.repaint(); });
            plain_paints += perf::allocations_made_by([&] { plain.repaint(); });
        }
        EXPECT_EQ(ticks, 0);
        EXPECT_LE(paints, plain_paints) << "in " << perf::flight_ticks - 1 << " paints";
        EXPECT_NE(flight_state.airborne, 0) << "the flight must leave the ground";
        EXPECT_EQ(frames.frame_count(), static_cast<unsigned long>(perf::flight_ticks));
        release_surface();
        platform::services().surface = nullptr;
    }
}

}  // namespace
}  // namespace avilo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
