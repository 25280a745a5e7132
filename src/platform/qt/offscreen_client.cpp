#include "platform/qt/offscreen_client.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/display_list.h"
#include "platform/qt/painter_drawing.h"

namespace avilo::platform {

namespace {

QtMessageHandler next_message_handler = nullptr;

// Qt warns when XDG_RUNTIME_DIR is not set, as in a console without a desktop session, and then
// uses a folder of its own; the tool draws offscreen and keeps nothing in that folder, so the
// warning is noise on its terminal. Every other message goes on as before.
void drop_runtime_folder_warning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set,"))) {
        return;
    }
    next_message_handler(type, context, message);
}

}  // namespace

void ensure_gui_application() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    next_message_handler = qInstallMessageHandler(drop_runtime_folder_warning);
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

// Each frame is replayed at its flip_page onto a page that a painter stays open on from frame to
// frame, so that a frame makes no painter and no painter state. Without page flipping the page
// is the client area; with it, the page is as large as a full-screen client area and the client
// area shows its top-left part, as when a back page of that size is drawn and copied: a line
// that runs off the client area is clipped at the page's edge, which can move its pixels inside.
struct OffscreenClient::Parts {
    QSize client;
    QSize full_screen;
    PainterDrawing drawing;
    DisplayList list;
    RecordingDisplaySurface recorder{&drawing, list, &frame_done, this};
    QImage page;
    QImage shown;  // the client area: the page's top-left part, sharing its pixels
    QPainter painter;

    Parts(QSize client_size, QSize full_screen_size) : client(client_size), full_screen(full_screen_size) {
        turn_page(client);
    }

    // Makes a page of the size, with the client area's pixels so far, and shows it.
    void turn_page(QSize size) {
        QImage next(size, QImage::Format_RGB32);
        next.fill(Qt::black);
        if (painter.isActive()) {
            painter.end();
        }
        if (!shown.isNull()) {
            QPainter copy(&next);
            copy.drawImage(0, 0, shown);
        }
        page = std::move(next);
        if (page.isNull()) {
            shown = QImage();
            return;
        }
        painter.begin(&page);
        shown = QImage(page.constBits(), client.width(), client.height(), page.bytesPerLine(), QImage::Format_RGB32);
    }

    static DisplayList* frame_done(void* context, DisplayList& finished) {
        auto* parts = static_cast<Parts*>(context);
        const QSize page_size = parts->drawing.page_flip() ? parts->full_screen : parts->client;
        if (parts->page.size() != page_size) {
            parts->turn_page(page_size);
        }
        parts->drawing.replay_onto(parts->painter, parts->client, finished);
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

Surface& OffscreenClient::surface() { return parts_->recorder; }

int OffscreenClient::width() const { return parts_->client.width(); }

int OffscreenClient::height() const { return parts_->client.height(); }

bool OffscreenClient::save_png(const char* path, std::string& error) const {
    if (path == nullptr || path[0] == '\0') {
        error = "no file name given";
        return false;
    }
    const QImage& frame = parts_->shown;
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
    const QImage& frame = parts_->shown;
    if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) {
        return 0;
    }
    return static_cast<std::uint32_t>(frame.pixel(x, y)) & 0xffffffu;
}

void OffscreenClient::read_presented(PixelReader read, void* context) const {
    // The image is RGB32, whose pixels are the words read wants.
    const QImage& frame = parts_->shown;
    if (!frame.isNull()) {
        read(context, reinterpret_cast<const std::uint32_t*>(frame.constBits()), frame.bytesPerLine() / 4);
    }
}

}  // namespace avilo::platform
