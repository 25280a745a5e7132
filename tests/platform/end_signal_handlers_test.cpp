#include "platform/end_signal_handlers.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>

namespace avilo::platform {
namespace {

std::atomic<int> caught{0};
sigset_t blocked_inside;

extern "C" void note(int number) {
    caught.store(number);
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked_inside);
}

sighandler_t handler_of(int number) {
    struct sigaction now {};
    sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// Started with SIGHUP ignored, as under nohup: it stays ignored, and the other two signals run
// the handler with the rest of the list blocked; putting back what was replaced undoes it all.
TEST(EndSignalHandlersTest, AnIgnoredSignalStaysIgnoredAndTheOthersRunTheHandlerWithTheListBlocked) {
    const int signals[] = {SIGHUP, SIGUSR1, SIGUSR2};
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGUSR1, SIG_DFL);
    ::signal(SIGUSR2, SIG_DFL);
    ReplacedSignalAction replaced[3];
    install_end_signal_handlers(signals, note, 0, replaced);

    EXPECT_FALSE(replaced[0].installed);
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    struct Case {
        int at;     // the signal raised, by its place in the list
        int other;  // the list's other handled signal
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(signals[c.at]);
        ASSERT_TRUE(replaced[c.at].installed);
        EXPECT_EQ(replaced[c.at].before.sa_handler, SIG_DFL);
        caught.store(0);
        ::raise(signals[c.at]);
        EXPECT_EQ(caught.load(), signals[c.at]);
        EXPECT_EQ(sigismember(&blocked_inside, signals[c.other]), 1);
        EXPECT_EQ(sigismember(&blocked_inside, SIGHUP), 1);
    }

    for (int i = 0; i < 3; ++i) {
        if (replaced[i].installed) {
            sigaction(signals[i], &replaced[i].before, nullptr);
        }
    }
    EXPECT_EQ(handler_of(SIGUSR1), SIG_DFL);
    EXPECT_EQ(handler_of(SIGUSR2), SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace avilo::platform
