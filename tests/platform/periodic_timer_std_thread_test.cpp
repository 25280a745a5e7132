#include "platform/periodic_timer_std_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <latch>
#include <limits>
#include <thread>

#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

// What the callbacks of one test saw; the callbacks are plain functions, so it is file-wide.
struct Seen {
    std::atomic<int> calls{0};
    std::atomic<bool> killed{false};       // set once kill_event has returned
    std::atomic<int> calls_after_kill{0};  // callbacks that began after that
    std::atomic<std::uintptr_t> user{0};
    std::atomic<std::uint32_t> id{0};
};
Seen* seen = nullptr;

void counting_proc(std::uint32_t id, std::uint32_t, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    if (seen->killed.load()) {
        ++seen->calls_after_kill;
    }
    seen->id.store(id);
    seen->user.store(user);
    ++seen->calls;
    seen->calls.notify_all();
}

// Waits for a first callback. The bound only keeps a broken timer from hanging the suite.
bool wait_for_a_call() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen->calls.load() == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ThreadTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        avilo::testing::reset_program_state();
        seen = &seen_;
    }
    void TearDown() override { seen = nullptr; }
    Seen seen_;
};

TEST_F(ThreadTimerTest, RefusesPeriodsItCannotMean) {
    ThreadTimer timer;
    EXPECT_EQ(timer.set_event(0, counting_proc, 5), 0u);
    EXPECT_EQ(timer.set_event(std::numeric_limits<std::uint32_t>::max(), counting_proc, 5), 0u);
    EXPECT_EQ(timer.set_event(0x80000000u, counting_proc, 5), 0u);
    timer.kill_event(0);
    EXPECT_EQ(seen_.calls.load(), 0);
}

TEST_F(ThreadTimerTest, KeepsFiringUntilKilledAndNeverAfter) {
    ThreadTimer timer;
    const std::uint32_t id = timer.set_event(1, counting_proc, 1234);
    ASSERT_NE(id, 0u);
    // One timer at a time: a second one is refused while the first runs.
    EXPECT_EQ(timer.set_event(1, counting_proc, 1), 0u);
    ASSERT_TRUE(wait_for_a_call());
    EXPECT_EQ(seen_.user.load(), 1234u);
    EXPECT_EQ(seen_.id.load(), id);

    timer.kill_event(id + 1);  // another id leaves the timer running
    const int before = seen_.calls.load();
    while (seen_.calls.load() == before) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    timer.kill_event(id);
    seen_.killed.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(seen_.calls_after_kill.load(), 0);
    timer.kill_event(id);  // a second kill does nothing

    // Once killed, a new timer can start, under a new id.
    seen_.killed.store(false);
    seen_.calls.store(0);
    const std::uint32_t second = timer.set_event(1, counting_proc, 9);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, id);
    EXPECT_TRUE(wait_for_a_call());
    timer.kill_event(second);
}

TEST_F(ThreadTimerTest, DestructionEndsARunningTimer) {
    {
        ThreadTimer timer;
        ASSERT_NE(timer.set_event(1, counting_proc, 0), 0u);
        ASSERT_TRUE(wait_for_a_call());
    }
    seen_.killed.store(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(seen_.calls_after_kill.load(), 0);
}

std::latch* entered = nullptr;  // counted down by the blocking callback when it begins
std::latch* release = nullptr;  // the blocking callback waits for it
std::atomic<bool> blocking_done{false};

void blocking_proc(std::uint32_t, std::uint32_t, std::uintptr_t, std::uintptr_t, std::uintptr_t) {
    if (blocking_done.load()) {
        return;
    }
    entered->count_down();
    release->wait();
    blocking_done.store(true);
}

TEST_F(ThreadTimerTest, KillWaitsForARunningCallback) {
    std::latch entered_latch(1);
    std::latch release_latch(1);
    entered = &entered_latch;
    release = &release_latch;
    blocking_done.store(false);

    ThreadTimer timer;
    const std::uint32_t id = timer.set_event(1, blocking_proc, 0);
    ASSERT_NE(id, 0u);
    entered_latch.wait();

    std::atomic<bool> kill_returned{false};
    bool done_when_kill_returned = false;
    std::thread killer([&] {
        timer.kill_event(id);
        done_when_kill_returned = blocking_done.load();
        kill_returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(kill_returned.load());
    release_latch.count_down();
    killer.join();
    EXPECT_TRUE(done_when_kill_returned);
}

}  // namespace
}  // namespace avilo::platform
