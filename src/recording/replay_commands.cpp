#include "recording/replay_commands.h"

#include "game/frame_clock.h"
#include "game/recording_hooks.h"
#include "platform/services.h"

namespace avilo {

void start_replay_command(FlightReplay& replay, const Recording& recording, FlightRecorder* recorder,
                          RecordingJoystick* joystick) {
    stop_frame_clock();
    if (recorder != nullptr && recording_hooks.recorder == recorder) {
        recorder->finish();
    }
    {
        // The replay answers for the real device, and the recorder hears what it answers.
        const TickLock lock;
        if (joystick != nullptr) {
            platform::services().joystick = &joystick->device();
        }
        replay.install();
        if (joystick != nullptr) {
            joystick->read_through(&platform::joystick());
            platform::services().joystick = joystick;
        }
    }
    const bool recorded = recorder != nullptr && joystick != nullptr;
    if (recorded) {
        recorder->begin();
    }
    {
        const TickLock lock;
        replay.start_up();
    }
    if (recorded) {
        recorder->start_up_done(recording.header);
    }
    start_frame_clock(recording.header.settings.frame_period_ms, static_cast<std::int32_t>(replay.steps_per_tick()));
}

void end_replay_reads(RecordingJoystick* joystick) {
    const TickLock lock;
    if (joystick != nullptr) {
        joystick->read_through(nullptr);
    }
}

void take_over_command(FlightReplay& replay) {
    const TickLock lock;
    replay.stop();
}

}  // namespace avilo
