#include "window/client_view.h"

#include <QMetaObject>
#include <QPaintEngine>
#include <QPainter>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

namespace avilo {

ClientView::ClientView(QWidget* parent, platform::WindowFrames& frames, std::function<void()> resized)
    : QWidget(parent),
      frames_(frames),
      resized_(std::move(resized)),
      frame_notice_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    setObjectName("client_view");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(frames.font());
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
        [[maybe_unused]] const ssize_t written = ::write(frame_notice_, &one, sizeof one);
    } else {
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
}

// On a raster backing store at one device pixel per pixel the painter draws straight into the
// pixels that go to the screen, and the frame is replayed there; anywhere else it is replayed
// into an image of the client's size, which is then drawn as the frames always were.
void ClientView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPaintEngine* engine = painter.paintEngine();
    const bool straight = engine != nullptr && engine->type() == QPaintEngine::Raster && devicePixelRatioF() == 1.0;
    frames_.paint(painter, size(), straight);
}

void ClientView::resizeEvent(QResizeEvent*) { resized_(); }

void ClientView::take_frame_notice() {
    std::uint64_t count = 0;
    while (::read(frame_notice_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    update();
}

}  // namespace avilo
