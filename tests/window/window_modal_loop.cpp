/*
 * Lets a test act on a dialog whose opening call blocks: the check is queued on a zero timer
 * first, and the dialog's own event loop then runs it.
 */
#include "window_modal_loop.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace avilo::testing {

void inside_modal_loop(const std::function<void(QWidget* modal)>& check, const std::function<void()>& start) {
    constexpr int wait_ms = 20000;
    QTimer::singleShot(0, [&] {
        QWidget* modal = nullptr;
        const bool up = QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, wait_ms);
        EXPECT_TRUE(up) << "no modal dialog came up";
        if (up) {
            check(modal);
            // The comparison comes first, as a closed dialog may already be deleted.
            if (modal == QApplication::activeModalWidget() && modal->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                modal->close();
            }
        }
    });
    start();
}

}  // namespace avilo::testing
