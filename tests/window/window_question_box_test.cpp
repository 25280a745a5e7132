/*
 * Checks the yes/no question box by answering a real one from inside its own modal loop.
 * ask_and_answer queues a timer callback, then asks the question, which blocks; the callback finds
 * the box, copies what it shows into a Seen, moves the owner, and answers through the function the
 * test passed in. The answer comes back as the call's result, and the tests compare it and the
 * Seen afterwards. The owner must be shown before asking, because the positions are measured
 * against its frame.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/qt/question_box.h"
#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

using platform::Answer;

// Plain copies made while the box is up, so the tests can compare them after ask_and_answer has
// returned without touching the box.
struct Seen {
    std::string caption;
    std::string text;
    std::string detail;
    // Matches no QMessageBox icon, as NoIcon is 0: a Seen that was never filled in fails the icon
    // check.
    int icon = -1;
    int buttons = 0;
    bool owned_by_window = false;
    QPoint centre_from_owner;  // the box's middle less the owner's
    QPoint centre_after_move;  // the same once the owner has moved
};

// Asks the question and, once the box is up, looks at it and answers it with answer_box.
Answer ask_and_answer(QWidget* owner, const std::function<void(QMessageBox&)>& answer_box, Seen& seen,
                      const char* detail = nullptr) {
    // Has to be queued before the question is asked, since that call returns only once the box is
    // answered. The captures by reference hold because this frame is still blocked in the call
    // when the callback runs.
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box != nullptr && box->isVisible();
        }, 10000);
        ASSERT_TRUE(shown);
        seen.caption = box->windowTitle().toStdString();
        seen.text = box->text().toStdString();
        seen.detail = box->informativeText().toStdString();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->standardButtons());
        seen.owned_by_window = box->parentWidget() == owner;
        seen.centre_from_owner = box->frameGeometry().center() - owner->frameGeometry().center();
        // The window manager places the window only now: the box follows it.
        owner->setGeometry(owner->geometry().translated(40, 30));
        // Read with no wait after the move. Had the box stayed put, a centred one would now give
        // (-40, -30) in place of (0, 0).
        seen.centre_after_move = box->frameGeometry().center() - owner->frameGeometry().center();
        answer_box(*box);
    });
    platform::QMessageBoxQuestion question(owner);
    const char* text = "Could not find specified file. Use default airplane?";
    return detail != nullptr ? question.ask_yes_no_with_detail(text, "Error", detail) : question.ask_yes_no(text, "Error");
}

TEST(QuestionBoxTest, OnlyYesAnswersYes) {
    testing::reset_program_state();
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        Answer expected;
    };
    // Enter expects yes because Yes is the default button; Escape and the close box press neither
    // button and must still count as no.
    const Case cases[] = {
        {"Yes button", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); },
         Answer::yes},
        {"No button", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); },
         Answer::no},
        {"Enter on the default button", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, Answer::yes},
        {"key n", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); }, Answer::no},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, Answer::no},
        {"close box", [](QMessageBox& box) { box.close(); }, Answer::no},
    };
    // Shared by the six cases, each of which shifts it by (40, 30).
    QWidget owner;
    owner.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_EQ(ask_and_answer(&owner, c.answer, seen), c.expected);
        EXPECT_EQ(seen.caption, "Error");
        EXPECT_EQ(seen.text, "Could not find specified file. Use default airplane?");
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No));
        EXPECT_TRUE(seen.owned_by_window);
    }
}

// The file tried shows under the text, which stays exactly as it is, and the buttons stay two.
TEST(QuestionBoxTest, TheDetailShowsUnderTheUnchangedText) {
    testing::reset_program_state();
    QWidget owner;
    owner.show();
    Seen seen;
    const auto no = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); };
    EXPECT_EQ(ask_and_answer(&owner, no, seen, "Tried \"/home/pilot/x.pla\": Is a directory"), Answer::no);
    EXPECT_EQ(seen.text, "Could not find specified file. Use default airplane?");
    EXPECT_EQ(seen.detail, "Tried \"/home/pilot/x.pla\": Is a directory");
    EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No));
}

// The box stands over the middle of its window wherever that window is, not at the screen's
// corner; the places tried show one a line.
TEST(QuestionBoxTest, TheBoxStandsOverTheMiddleOfItsWindow) {
    testing::reset_program_state();
    // The middles lie well apart, the first at (699, 449) and the second at (319, 199), so a box
    // at one fixed place can't pass all three.
    const QRect placements[] = {{300, 200, 800, 500}, {0, 0, 640, 400}, {500, 120, 900, 600}};
    for (const QRect& placement : placements) {
        SCOPED_TRACE(placement.x());
        // A new owner each time, so the shift made by ask_and_answer doesn't carry into the next
        // placement.
        QWidget owner;
        owner.setGeometry(placement);
        owner.show();
        Seen seen;
        const auto no = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_N); };
        const char* places = "Tried \"/home/pilot/x.pla\"\nTried \"/home/pilot/.local/share/avilowin/planes/x.pla\"";
        EXPECT_EQ(ask_and_answer(&owner, no, seen, places), Answer::no);
        EXPECT_EQ(seen.detail, places);
        // One pixel of slack for whole-number centres: a box 301 wide over a window 800 wide
        // leaves 499, which has no even split.
        EXPECT_LE(std::abs(seen.centre_from_owner.x()), 1);
        EXPECT_LE(std::abs(seen.centre_from_owner.y()), 1);
        EXPECT_LE(std::abs(seen.centre_after_move.x()), 1);
        EXPECT_LE(std::abs(seen.centre_after_move.y()), 1);
    }
}

}  // namespace
}  // namespace avilo
