#include "platform/qt/offscreen_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <algorithm>
#include <cstdlib>

#include "platform/display_list.h"
#include "platform/qt/surface_qpainter.h"

namespace avilo::platform {

void ensure_gui_application() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    // The application keeps references to its arguments for as long as it lives, which is the
    // rest of the process.
    static int argc = 1;
    static char name[] = "avilo";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// The frames are recorded into a display list and drawn from it at flip_page, as the window
// draws them, so that every PNG of the tool is made the way the window makes its frames.
struct OffscreenClient::Parts {
    ClientImage client;
    QPainterSurface painter;
    DisplayList list;
    RecordingDisplaySurface surface;

    Parts(QSize size, QSize full_screen)
        : client(size), painter(client, full_screen), surface(&painter, list, &frame_done, this) {}

    static DisplayList* frame_done(void* context, DisplayList& finished) {
        auto* parts = static_cast<Parts*>(context);
        replay(finished, parts->painter);
        parts->painter.flip_page();
        return &finished;
    }
};

OffscreenClient::OffscreenClient(int width, int height) {
    ensure_gui_application();
    const QSize size(std::max(width, 0), std::max(height, 0));
    const QSize full_screen(std::max(size.width(), 1920), std::max(size.height(), 1080));
    parts_ = std::make_unique<Parts>(size, full_screen);
}

OffscreenClient::~OffscreenClient() = default;

Surface& OffscreenClient::surface() { return parts_->surface; }

int OffscreenClient::width() const { return parts_->client.image().width(); }

int OffscreenClient::height() const { return parts_->client.image().height(); }

bool OffscreenClient::save_png(const char* path, std::string& error) const {
    if (path == nullptr || path[0] == '\0') {
        error = "no file name given";
        return false;
    }
    const QImage frame = parts_->client.presented();
    if (frame.isNull()) {
        error = "the client area is empty";
        return false;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(frame)) {
        error = writer.errorString().toStdString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

std::uint32_t OffscreenClient::pixel(int x, int y) const {
    std::uint32_t value = 0;
    parts_->client.with_presented([&](const QImage& frame) {
        if (x >= 0 && y >= 0 && x < frame.width() && y < frame.height()) {
            value = static_cast<std::uint32_t>(frame.pixel(x, y)) & 0xffffffu;
        }
    });
    return value;
}

void OffscreenClient::read_presented(PixelReader read, void* context) const {
    parts_->client.with_presented([&](const QImage& frame) {
        if (frame.isNull()) {
            return;
        }
        // The client images are RGB32, whose pixels are the words read wants; any other is
        // converted into a picture of its own.
        if (frame.format() != QImage::Format_RGB32) {
            const QImage words = frame.convertToFormat(QImage::Format_RGB32);
            read(context, reinterpret_cast<const std::uint32_t*>(words.constBits()), words.bytesPerLine() / 4);
            return;
        }
        read(context, reinterpret_cast<const std::uint32_t*>(frame.constBits()), frame.bytesPerLine() / 4);
    });
}

}  // namespace avilo::platform
