#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"
#include "test_support/game_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

// The real frame clock at 1 ms with 50 steps per tick, against a storm of window commands on
// this thread, then a shut-down that arrives while a tick is in the middle of drawing.
TEST(ApplicationStormTest, CommandsAndShutDownNeverMeetARunningTick) {
    testing::reset_program_state();
    const testing::Watchdog watchdog(std::chrono::seconds(240));
    testing::TempFolder folder;
    testing::CountingSurface surface;
    testing::ScriptedJoystick joystick;
    testing::AnsweringQuestion question;
    platform::ThreadTimer timer;  // after the surface and the joystick, so it stops before they go
    testing::install_devices(surface, joystick, timer, question);

    start_application(folder.write("AviloWin.ini", "[config]\nplane_file=" + folder.file("none.pla") +
                                                       "\nmoves_per_frame=50\nframe_period_ms=1\n"));
    ASSERT_NE(frame_clock.frame_timer_id, 0u);

    const char keys[] = "+-8246 5azsxitjJT\x1b" "1";
    constexpr int key_count = sizeof keys - 1;
    for (int i = 0; i < 20000 || surface.flips.load() < 200; ++i) {
        switch (i % 8) {
            case 0:
                restart_command();
                break;
            case 1:
                size_command(true);
                break;
            case 2:
                size_command(false);
                break;
            default:
                testing::type_as_the_window(static_cast<unsigned char>(keys[i % key_count]));
                break;
        }
        if (i % 7 == 0) {
            size_command(false);  // the Escape key pauses; the window comes back
        }
        if (i % 64 == 0) {
            std::this_thread::yield();
        }
    }

    size_command(false);
    std::latch entered(1);
    std::latch release(1);
    surface.hold_next_tick(entered, release);
    entered.wait();
    // The held tick is let go only once the shut-down has had time to reach the lock; the
    // shut-down must then wait for it, and release the surface after its page was flipped.
    std::atomic<bool> shutting_down{false};
    std::thread releaser([&] {
        while (!shutting_down.load()) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        release.count_down();
    });
    shutting_down.store(true);
    shut_down_application();
    releaser.join();

    EXPECT_EQ(surface.releases.load(), 1);
    EXPECT_TRUE(surface.held_tick_done_at_release.load());
    const int flips_at_shut_down = surface.flips.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(surface.flips.load(), flips_at_shut_down);
    EXPECT_EQ(surface.calls_after_release.load(), 0);
}

}  // namespace
}  // namespace avilo
