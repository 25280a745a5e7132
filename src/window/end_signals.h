#pragma once

#include <QObject>
#include <functional>

namespace avilo {

// SIGHUP, SIGINT and SIGTERM, which a terminal, a desktop session or a kill send to end the
// program, end it as a close does. Their handler only writes the signal's number into a pipe;
// the window thread reads it through a socket notifier, in whatever message loop runs then, and
// calls `ended` with the first signal caught, once. A signal that the program was started with
// ignored (nohup) stays ignored, and the handlers stay until this goes, so that a second signal
// does not cut the shut-down short. One at a time.
class EndSignals final : public QObject {
public:
    explicit EndSignals(std::function<void(int)> ended);
    ~EndSignals() override;  // the actions from before come back
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    void take_signal();

    std::function<void(int)> ended_;
    bool told_ = false;
};

// The first of those signals caught while an EndSignals stood, or 0.
int caught_end_signal();

// Ends the process by the signal at its default action, as it would have ended had the signal
// not been caught, so that the parent sees it; buffered output is written first.
[[noreturn]] void end_by_signal(int number);

}  // namespace avilo
