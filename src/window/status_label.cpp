/*
 * Draws a text elided to the label's room while the label keeps it whole. A changed text and a
 * resize both lead to fit(), which sets tooltip and cursor from cut(); painting and clicks measure
 * again, so no cut state is stored that could go stale.
 */
#include "window/status_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace avilo {

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void StatusLabel::show_text(const QString& text) { show_text(text, QString()); }

void StatusLabel::show_text(const QString& text, const QString& whole) {
    // The tooltip counts too: two files of one name in different folders share the text and differ
    // only in whole.
    if (this->text() != text || whole_ != whole) {
        setText(text);
        whole_ = whole;
        fit();
    }
}

bool StatusLabel::cut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

void StatusLabel::fit() {
    const bool is_cut = cut();
    setToolTip(!whole_.isEmpty() ? whole_ : is_cut ? text() : QString());
    if (is_cut && details_) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void StatusLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

void StatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, after a press on it, opens nothing.
    if (event->button() == Qt::LeftButton && cut() && details_ && rect().contains(event->position().toPoint())) {
        details_(whole_.isEmpty() ? text() : whole_);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace avilo
