#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/application.h"
#include "game/frame_clock.h"
#include "game/state_hash.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"
#include "recording/flight_recorder.h"
#include "recording/flight_replay.h"
#include "test_support/capture_sink.h"
#include "test_support/game_doubles.h"

namespace avilo {
namespace {

// The real frame clock at 1 ms on its timer thread, recorded while this thread, as the window's,
// sends a storm of keys (the joystick switched off and on reads it between the ticks), restarts
// and pauses; then the shut-down, which may cut a tick short. Replayed, the recording matches
// every checkpoint and its end.
TEST(FlightRecorderStormTest, ARecordingOfTicksAndCommandsOnTwoThreadsReplaysExactly) {
    testing::reset_program_state();
    const testing::Watchdog watchdog(std::chrono::seconds(240));
    testing::TempFolder folder;
    testing::CountingSurface surface;
    testing::ScriptedJoystick stick;
    testing::AnsweringQuestion question;
    testing::CaptureSink sink;
    FlightRecorder recorder(sink);
    platform::ThreadTimer timer;  // after the devices, so it stops before they go
    testing::install_devices(surface, stick, timer, question);

    recording_hooks.recorder = &recorder;
    recorder.begin();
    start_application(folder.write("AviloWin.ini", "[config]\nplane_file=" + folder.file("none.pla") +
                                                       "\nmoves_per_frame=3\nframe_period_ms=1\n"));
    ASSERT_NE(frame_clock.frame_timer_id, 0u);
    const char keys[] = "s2j8j+i4-jj6zJaJ\x1b";
    constexpr int key_count = sizeof keys - 1;
    for (int i = 0; i < 3000 || surface.flips.load() < 400; ++i) {
        if (i % 11 == 0) {
            restart_command();
        } else {
            testing::type_as_the_window(static_cast<unsigned char>(keys[i % key_count]));
        }
        if (i % 5 == 0) {
            size_command(false);  // the Escape key pauses; the window comes back
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    shut_down_application();
    recorder.finish();
    ASSERT_EQ(recorder.state(), FlightRecorder::State::ended);
    const std::uint64_t end_hash = sink.recording.records.back().hash;
    ASSERT_GE(recorder.ticks(), 300u);

    testing::reset_program_state();
    FlightReplay replay(sink.recording);
    replay.install();
    replay.start_up();
    for (std::uint32_t tick = 1; tick <= replay.ticks() && !replay.first_difference(); ++tick) {
        frame_tick(replay.steps_per_tick());
    }
    replay.finish();
    EXPECT_FALSE(replay.first_difference().has_value()) << "differs at tick " << *replay.first_difference();
    EXPECT_EQ(state_hash(), end_hash);
}

}  // namespace
}  // namespace avilo
