// The floor of putting frames on a screen: a window whose client area is filled whole once
// every 30 ms and that does nothing else. bench/desktop.sh measures its processor time beside
// the simulator's, at the same client size and on the same X server.
// Usage: floor_window WIDTH HEIGHT
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class FloorWindow final : public QWidget {
public:
    FloorWindow() {
        setWindowTitle("floor_window");
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { update(); });
        timer_.start(30);
    }

protected:
    // Each frame gets another colour, so that no layer of the drawing can skip the fill.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 64 + (frame_++ % 128)));
    }

private:
    QTimer timer_;
    int frame_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 350;
    FloorWindow window;
    window.resize(width, height);
    window.show();
    return application.exec();
}
