#include "window/end_signals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/end_signal_handlers.h"

namespace avilo {
namespace {

constexpr int end_signals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int end_signal_count = static_cast<int>(sizeof end_signals / sizeof end_signals[0]);

// What the handler touches: the pipe's writing end and the first signal caught, each one word.
int pipe_ends[2] = {-1, -1};
std::atomic<int> first_caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
platform::ReplacedSignalAction replaced[end_signal_count];
struct sigaction pipe_before {};
bool pipe_ignored = false;

extern "C" void note_end_signal(int number) {
    const int saved = errno;
    int none = 0;
    first_caught.compare_exchange_strong(none, number);
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal to act on.
    [[maybe_unused]] const ssize_t written = ::write(pipe_ends[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(std::function<void(int)> ended) : ended_(std::move(ended)) {
    // A lost X server shows in its socket's writes: with SIGPIPE ignored they fail with EPIPE and
    // the program ends as a close does, its recording whole, instead of dying in the write.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    pipe_ignored = sigaction(SIGPIPE, &ignore, &pipe_before) == 0;
    if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ends[0] = pipe_ends[1] = -1;
        return;  // without a pipe the signals keep their actions
    }
    auto* notifier = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { take_signal(); });
    // The window thread's own calls go on after the handler rather than failing with EINTR.
    platform::install_end_signal_handlers(end_signals, note_end_signal, SA_RESTART, replaced);
}

EndSignals::~EndSignals() {
    if (pipe_ignored) {
        sigaction(SIGPIPE, &pipe_before, nullptr);
        pipe_ignored = false;
    }
    for (int i = 0; i < end_signal_count; ++i) {
        if (replaced[i].installed) {
            sigaction(end_signals[i], &replaced[i].before, nullptr);
            replaced[i].installed = false;
        }
    }
    for (int& end : pipe_ends) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

void EndSignals::take_signal() {
    unsigned char bytes[16];
    while (::read(pipe_ends[0], bytes, sizeof bytes) > 0) {
    }
    const int number = first_caught.load();
    if (number != 0 && !told_) {
        told_ = true;
        ended_(number);
    }
}

int caught_end_signal() { return first_caught.load(); }

void end_by_signal(int number) {
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, number);
    pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(number);
    // A signal that is blocked in another way, or ignored by default, leaves the usual status.
    std::_Exit(128 + number);
}

}  // namespace avilo
