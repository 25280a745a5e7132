/*
 * Hands the program over to a replay, and back to flying on from the devices, with replay and
 * recorder changed only while the tick lock is held.
 */
#include "recording/replay_commands.h"

#include "game/frame_clock.h"
#include "world/world.h"

namespace avilo {

void start_replay_command(FlightReplay& replay, const Recording& recording) {
    stop_frame_clock();
    {
        const TickLock lock;
        Recorder* recorder = recording_hooks.recorder;
        if (recorder != nullptr) {
            recorder->finish();
        }
        replay.install();
        if (recorder != nullptr) {
            recorder->begin();
        }
        replay.start_up();
        if (recorder != nullptr) {
            recorder->start_up_done(recording.header);
        }
    }
    // The tick lock is already released here, and the steps per tick are asked only after the
    // replay's start-up.
    start_frame_clock(recording.header.settings.frame_period_ms, static_cast<std::int32_t>(replay.steps_per_tick()));
}

void take_over_command(FlightReplay& replay) {
    const TickLock lock;
    replay.stop();
}

}  // namespace avilo
