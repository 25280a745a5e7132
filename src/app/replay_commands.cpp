/*
 * Switches between a live flight and a replay, keeping the ticks out while the state changes
 * hands.
 */
#include "app/replay_commands.h"

#include "app/frame_clock.h"
#include "app/recording_hooks.h"

namespace avilo {

void start_replay_command(FlightReplay& replay, const Recording& recording, FlightRecorder* recorder) {
    stop_frame_clock();
    // A recorder that the hooks no longer hold is left alone.
    if (recorder != nullptr && recording_hooks.recorder == recorder) {
        recorder->finish();
    }
    replay.install();
    {
        // The inner block releases the lock before the clock starts again.
        const TickLock lock;
        replay.start_up();
    }
    start_frame_clock(recording.header.settings.frame_period_ms, static_cast<std::int32_t>(replay.steps_per_tick()));
}

void take_over_command(FlightReplay& replay) {
    const TickLock lock;
    replay.stop();
}

}  // namespace avilo
