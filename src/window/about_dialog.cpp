#include "window/about_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QShowEvent>

// Outside any namespace, as Qt's resource initialiser needs.
static void load_avilowin_resources() { Q_INIT_RESOURCE(avilowin); }

namespace avilo {
namespace {

// 296 x 218 dialog units of the dialog's 8-point font, whose base units are 6 x 13 pixels
// (1.5 x 1.625 pixels per unit), make a client area of 444 x 354 pixels; the picture sits one
// unit in, at (1, 1) pixels, and shows at its own size of 441 x 350.
constexpr int dialog_width = 444;
constexpr int dialog_height = 354;
constexpr int picture_left = 1;
constexpr int picture_top = 1;

}  // namespace

void load_pictures() {
    static const bool loaded = (load_avilowin_resources(), true);
    static_cast<void>(loaded);
}

AboutDialog::AboutDialog(QWidget* owner, bool closes_itself) : QDialog(owner), closes_itself_(closes_itself) {
    setObjectName("About");
    setWindowTitle("About");
    setModal(true);
    // A caption with its close box only: no context help, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(dialog_width, dialog_height);

    load_pictures();
    auto* picture = new QLabel(this);
    picture->setObjectName("about_picture");
    const QPixmap pixmap(":/about.bmp");
    picture->setPixmap(pixmap);
    picture->setGeometry(picture_left, picture_top, pixmap.width(), pixmap.height());

    // Centred on the working area of the owner's screen, also while the owner is still hidden
    // (as it is during the splash), instead of over the owner's not yet placed frame.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(dialog_width / 2, dialog_height / 2));
    }

    close_timer_.setSingleShot(true);
    connect(&close_timer_, &QTimer::timeout, this, &QDialog::accept);
}

void AboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (closes_itself_ && !close_timer_.isActive()) {
        close_timer_.start(self_close_ms);
    }
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // With no button there is no default button to press, so Enter closes the dialog itself;
    // Escape is QDialog's own.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::done(int result) {
    close_timer_.stop();
    QDialog::done(result);
}

void show_about_dialog(QWidget* owner, bool closes_itself) {
    AboutDialog dialog(owner, closes_itself);
    dialog.exec();
}

}  // namespace avilo
