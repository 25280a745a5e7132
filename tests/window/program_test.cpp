#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "game/frame_clock.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "view/drawing_surface.h"
#include "window/program.h"

// The program's own run under Qt's offscreen platform, with the window, surface, joystick, timer
// and question box that it installs itself. The settings file beside this test program asks for
// clear weather and page flipping, and the trainer's plane file is in the test's folder.

namespace avilo {
namespace {

constexpr int wait_ms = 20000;  // generous: the loop ends as soon as the program is up

QWidget* program_window() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "AviloWin") {
            return widget;
        }
    }
    return nullptr;
}

// Whether the window is shown, out of the splash, and its client area shows a frame of the
// clear sky.
bool shows_the_sky() {
    QWidget* window = program_window();
    if (window == nullptr || !window->isVisible() || QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    auto* view = window->findChild<QWidget*>("client_view");
    if (view == nullptr) {
        return false;
    }
    const QImage shown = view->grab().toImage();
    return !shown.isNull() && (shown.pixel(shown.width() / 2, 1) & 0xffffffu) == 0x0000ffu;
}

// A message loop may end without its window being closed (QCoreApplication::exit, the end of
// the session). The run still shuts the program down, while its devices are there, and leaves
// no service pointing at the devices that went with it.
TEST(ProgramTest, ALoopEndedWithoutAClosingStillShutsDownAndLeavesNoServices) {
    testing::reset_program_state();
    bool was_up = false;
    QTimer until_up;
    QObject::connect(&until_up, &QTimer::timeout, [&] {
        if (frame_clock.frame_timer_id != 0 && shows_the_sky()) {
            was_up = true;
            until_up.stop();
            QCoreApplication::exit(0);
        }
    });
    until_up.start(10);
    QTimer loop_did_not_end;
    loop_did_not_end.setSingleShot(true);
    QObject::connect(&loop_did_not_end, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    loop_did_not_end.start(wait_ms);

    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(was_up);
    // The shut-down ran: the clock stopped and the surface was released.
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    EXPECT_EQ(surface_created, 0);
    const platform::Services& left = platform::services();
    EXPECT_EQ(left.surface, nullptr);
    EXPECT_EQ(left.joystick, nullptr);
    EXPECT_EQ(left.timer, nullptr);
    EXPECT_EQ(left.question, nullptr);
    EXPECT_EQ(program_window(), nullptr);
    testing::reset_program_state();
}

}  // namespace
}  // namespace avilo
