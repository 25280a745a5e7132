#pragma once

#include <QTest>

#include "window/main_window.h"

namespace avilo::testing {

inline constexpr int window_wait_ms = 20000;

// Waits until the window's flight has drawn more frames; false when they do not come.
inline bool wait_for_frames(MainWindow& window, unsigned long more) {
    const unsigned long target = window.frames().frame_count() + more;
    return QTest::qWaitFor([&] { return window.frames().frame_count() >= target; }, window_wait_ms);
}

// The window's start-up, a few frames and the keyboard's focus.
inline bool start_and_activate(MainWindow& window) {
    window.show_and_start();
    if (!wait_for_frames(window, 3)) {
        return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace avilo::testing
