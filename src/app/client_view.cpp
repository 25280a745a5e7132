/*
 * Brings finished frames to the window through an event descriptor. notice_frame adds to its
 * counter, the socket notifier wakes the widget's event loop, take_frame_notice empties the
 * counter and asks for a repaint, and paintEvent draws the newest image.
 */
#include "app/client_view.h"

#include <QMetaObject>
#include <QPainter>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

namespace avilo {

ClientView::ClientView(QWidget* parent, platform::ClientImage& image, std::function<void()> resized)
    : QWidget(parent),
      image_(image),
      resized_(std::move(resized)),
      frame_notice_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    setObjectName("client_view");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // A failed eventfd leaves -1 here: no notifier is made, and notice_frame queues the update
    // through Qt instead.
    if (frame_notice_ >= 0) {
        auto* notifier = new QSocketNotifier(frame_notice_, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { take_frame_notice(); });
    }
}

ClientView::~ClientView() {
    if (frame_notice_ >= 0) {
        ::close(frame_notice_);
    }
}

void ClientView::notice_frame() {
    if (frame_notice_ >= 0) {
        const std::uint64_t one = 1;
        // The result may be ignored: the descriptor does not block, and a write refused because
        // the counter is full means that a notice is already waiting.
        [[maybe_unused]] const ssize_t written = ::write(frame_notice_, &one, sizeof one);
    } else {
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
}

void ClientView::paintEvent(QPaintEvent*) {
    // The shown frame stays the surface's to keep its hands off until a later paint.
    QPainter painter(this);
    painter.drawImage(0, 0, image_.show_latest());
}

void ClientView::resizeEvent(QResizeEvent*) { resized_(); }

void ClientView::take_frame_notice() {
    std::uint64_t count = 0;
    // Reading sets the counter back to zero; left unread, it would fire the notifier again and
    // again. Three notices since the last read give a count of 3 and a single update.
    while (::read(frame_notice_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    update();
}

}  // namespace avilo
