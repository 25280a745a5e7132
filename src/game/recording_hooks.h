#pragma once

#include <cstdint>
#include <string>

#include "aircraft/plane_file.h"
#include "game/settings.h"
#include "world/world.h"

namespace avilo {

// What a replay needs beside the events to fly a recorded flight again; a start-up gives it.
struct RecordingHeader {
    std::string plane_name;  // the plane file as the program named it; empty for the built-in trainer
    PlaneFileBytes plane;    // its bytes as the reader read them; not from a file for the built-in trainer
    FlightSettings settings;
};

enum class ControlKind : std::uint8_t { throttle, elevator, aileron };

// What the start-up, the commands and the tick tell a flight recorder in force. The recording's
// own room implements it (recording/flight_recorder.h), so the run needs no header of it.
class Recorder {
public:
    virtual void begin() = 0;                                        // before a start-up
    virtual void start_up_done(const RecordingHeader& header) = 0;  // once the start-up has ended
    virtual void finish() = 0;                                       // the recording ends
    virtual void replay_stopped() = 0;                               // a replay in force has stopped
    virtual void key_typed(unsigned int character_code) = 0;
    virtual void restarted() = 0;
    virtual void control_set(ControlKind control, double value) = 0;
    virtual void tick_begins() = 0;
    virtual void tick_ends() = 0;

protected:
    ~Recorder() = default;
};

// What the commands and the tick tell a replay in force.
class Replay {
public:
    virtual void tick_begins() = 0;  // the recorded events before the tick are applied here
    virtual void tick_ends() = 0;    // the recorded checkpoint after the tick is checked here
    virtual void stop() = 0;         // the pilot takes over, or another plane is opened

protected:
    ~Replay() = default;
};

}  // namespace avilo
