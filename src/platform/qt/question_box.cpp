#include "platform/qt/question_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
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
    // Over the middle of the main window, which may not have been placed yet when the start-up
    // asks, rather than wherever the platform puts a box whose owner it does not know yet.
    if (owner_ != nullptr && owner_->window()->isVisible()) {
        box.adjustSize();
        const QRect frame = owner_->window()->frameGeometry();
        box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    return box.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
}

}  // namespace avilo::platform
