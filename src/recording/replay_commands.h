#pragma once

#include "recording/flight_recorder.h"
#include "recording/flight_replay.h"
#include "recording/recording_reader.h"

namespace avilo {

// File > Replay flight and --replay: the clock stops, the run's recording ends, the replay's
// start-up runs under the tick lock from the recording's header, and the clock starts again at
// the recording's pace. The run's recorder, if any, records the replay anew from its start-up,
// the joystick's reads as the replay answers them, so that the pilot's flight after a take-over
// is recorded with the flight it goes on from. No replay may be installed before; the replay
// and its recording must stay until the clock has stopped for good or another replay has
// stopped it.
void start_replay_command(FlightReplay& replay, const Recording& recording);

// The pilot takes over, or a checkpoint differed: under the tick lock the replay applies
// nothing more, and the devices fly the model on from the state it reached.
void take_over_command(FlightReplay& replay);

}  // namespace avilo
