/*
 * Shows real about dialogs and checks their look and how they close. The picture must appear
 * unscaled and unchanged inside a window of fixed size; Enter, Escape and the close box must close
 * it, while other keys must not. A dialog made with true as its second argument closes by itself,
 * one made with false waits for the user.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "test_support/platform_doubles.h"
#include "window/about_dialog.h"

namespace avilo {
namespace {

class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        load_pictures();
    }
};

TEST_F(AboutDialogTest, ShowsTheAboutPictureAloneUnderItsCaption) {
    AboutDialog dialog(nullptr, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(dialog.windowTitle().toStdString(), "About");
    EXPECT_EQ(dialog.size(), QSize(444, 354));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.findChildren<QAbstractButton*>().isEmpty());
    const auto labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);

    const QImage picture(":/about.bmp");
    EXPECT_EQ(picture.size(), QSize(441, 350));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    // The picture starts one pixel in from the left and top; the window's 444 by 354 then leaves 2
    // pixels on the right and 3 at the bottom.
    EXPECT_EQ(labels[0]->geometry(), QRect(1, 1, 441, 350));

    // What the dialog shows is the picture, pixel for pixel.
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The file holds palette indexes, so both images are brought to the same RGB format before
    // their pixels are compared.
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // The offset of 1 matches the label's place in the dialog. Differences are counted, so
            // a wrong picture gives one failure instead of up to 154350.
            differing += shown.pixel(x + 1, y + 1) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(AboutDialogTest, EnterEscapeAndTheCloseBoxCloseIt) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> close;
    };
    const Case cases[] = {
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"keypad Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.windowHandle()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way of closing needs its own open dialog. It must be shown before the close box
        // case, which uses the native window handle.
        AboutDialog dialog(nullptr, false);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(AboutDialogTest, OtherKeysLeaveItOpen) {
    AboutDialog dialog(nullptr, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(&dialog, "s i+");
    QTest::keyClick(&dialog, Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AboutDialogTest, TheSplashClosesItselfAndTheMenusDialogStays) {
    AboutDialog splash(nullptr, true);
    AboutDialog from_menu(nullptr, false);
    splash.show();
    from_menu.show();
    // The wait keeps processing events, so the splash's own closing can take place, and it ends as
    // soon as the splash is hidden; 20000 milliseconds is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 20000));
    // The dialog from the menu has waited at least as long and is still there.
    EXPECT_TRUE(from_menu.isVisible());
}

}  // namespace
}  // namespace avilo
