#pragma once

#include <QDialog>
#include <QTimer>

class QKeyEvent;
class QShowEvent;

namespace avilo {

// The About dialog: the caption "About" and the About picture, no button. Enter, Escape and the
// close box close it; as the start-up splash it also closes itself after one second.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int self_close_ms = 1000;

    AboutDialog(QWidget* owner, bool closes_itself);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    bool closes_itself_;  // the splash: closes after self_close_ms once shown
    QTimer close_timer_;
};

// Makes the program's pictures (the About picture and the icons) available to Qt; the window
// library is static, so its resources are registered by hand. Safe to call more than once.
void load_pictures();

// Shows the About dialog modally and returns when it has closed.
void show_about_dialog(QWidget* owner, bool closes_itself);

}  // namespace avilo
