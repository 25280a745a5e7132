#include "platform/qt/question_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QString>

namespace avilo::platform {

QMessageBoxQuestion::QMessageBoxQuestion(QWidget* owner) : owner_(owner) {}

Answer QMessageBoxQuestion::ask_yes_no(const char* text, const char* caption) {
    return ask_yes_no_with_detail(text, caption, nullptr);
}

Answer QMessageBoxQuestion::ask_yes_no_with_detail(const char* text, const char* caption, const char* detail) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    if (detail != nullptr) {
        box.setInformativeText(QString::fromLocal8Bit(detail));
    }
    // Plain buttons: the style's pictures on Yes and No would be icons of a kind.
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
    return box.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
}

}  // namespace avilo::platform
