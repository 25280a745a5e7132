#include "platform/qt/question_box.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

namespace avilo::platform {
namespace {

void centre_over(QWidget& box, const QWidget& window) {
    const QRect frame = window.frameGeometry();
    box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
}

// Keeps the box over the middle of the main window while the window manager places and sizes
// that window, which it may do only after the start-up's question is up.
class FollowWindow final : public QObject {
public:
    FollowWindow(QWidget& box, QWidget& window) : box_(box), window_(window) { window_.installEventFilter(this); }
    ~FollowWindow() override { window_.removeEventFilter(this); }
    FollowWindow(const FollowWindow&) = delete;
    FollowWindow& operator=(const FollowWindow&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            centre_over(box_, window_);
        }
        return false;
    }

private:
    QWidget& box_;
    QWidget& window_;
};

}  // namespace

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
    std::optional<FollowWindow> follow;
    if (owner_ != nullptr && owner_->window()->isVisible()) {
        box.adjustSize();
        centre_over(box, *owner_->window());
        follow.emplace(box, *owner_->window());
    }
    return box.exec() == QMessageBox::Yes ? Answer::yes : Answer::no;
}

}  // namespace avilo::platform
