#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/qt/question_box.h"
#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

using platform::Answer;

struct Seen {
    std::string caption;
    std::string text;
    std::string detail;
    int icon = -1;
    int buttons = 0;
    bool owned_by_window = false;
};

// Asks the question and, once the box is up, looks at it and answers it with answer_box.
Answer ask_and_answer(QWidget* owner, const std::function<void(QMessageBox&)>& answer_box, Seen& seen,
                      const char* detail = nullptr) {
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

}  // namespace
}  // namespace avilo
