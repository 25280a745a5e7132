#pragma once

#include <cstdint>
#include <string>

#include "aircraft/plane_file.h"
#include "platform/joystick_device.h"
#include "view/instrument_texts.h"
#include "world/recording_hooks.h"
#include "world/vector3.h"

namespace avilo {

inline constexpr int recording_format_version = 1;
inline constexpr std::uint32_t checkpoint_interval = 100;       // ticks from one checkpoint to the next
inline constexpr std::uint32_t most_recorded_ticks = 2147483647;  // a recording's ticks stay below 2^31

// A recording flies at most this many flight steps in all, its ticks times moves_per_frame, so
// that no recording, however short its file, keeps a replay busy for long: a quarter of an hour
// or so. That is a year of flight at the default settings, 9 hours at 1000 steps a tick.
inline constexpr std::uint64_t most_recorded_steps = std::uint64_t{1} << 30;

// The most ticks a recording at this moves_per_frame holds; a tick of no step costs nothing.
constexpr std::uint32_t most_ticks_at(std::int32_t moves_per_frame) {
    if (moves_per_frame <= 0) {
        return most_recorded_ticks;
    }
    const std::uint64_t ticks = most_recorded_steps / static_cast<std::uint64_t>(moves_per_frame);
    return ticks < most_recorded_ticks ? static_cast<std::uint32_t>(ticks) : most_recorded_ticks;
}

enum class RecordKind : std::uint8_t {
    key,         // a character typed (char_command), before the tick
    restart,     // File > Restart (restart_command), before the tick
    auto_zoom,   // View > Auto zoom switched on or off (auto_zoom_command), before the tick
    air,         // the air the Air dialog set (air_command), before the tick
    control,     // a control position set by the tool's script, before the tick
    joystick_setup,  // the joystick set-up's OK (controls_command), before the tick: the calibration follows
    read,        // the joystick layer's read (get_position), when its result differs from the read before
    caps,        // the joystick layer's capabilities (get_caps), every one
    plug,        // a note: the reads succeed from here, after failing or from another device
    unplug,      // a note: the reads fail from here
    checkpoint,  // the state's hash after the tick
    end,         // the last record: the state after the tick and the events that followed it
};

// The state at the end, in the numbers a reader of the recording can follow.
struct FinalState {
    Vector3 position;
    Vector3 velocity;
    double speed;
    double elevator;
    double aileron;
    double throttle;
    double view_scale;
    std::int32_t airborne;
    std::int32_t crashed;
    char speed_text[instrument_text_size];
    char altitude_text[instrument_text_size];
};

// One record of a recording: plain data of fixed size, so that a recorder can hand it over
// inside the tick without allocating. Which fields count depends on the kind.
struct FlightRecord {
    RecordKind kind = RecordKind::key;
    // Events, reads and notes: the tick before which they came (from 1), or in which they came; 0
    // is the start-up. Checkpoints and the end: the tick after which the state was taken.
    std::uint32_t tick = 0;
    std::uint32_t call = 0;        // read, caps: the joystick layer's call within its tick, from 1
    std::uint8_t character = 0;    // key: the character's low 8 bits, all that the key commands look at
    ControlKind control = ControlKind::throttle;
    double value = 0.0;            // control: its position
    AirSettings air{};             // air: the air from here on
    bool succeeded = false;        // read: the device was read; caps: the device filled them in
    platform::JoystickPosition position{};  // read that succeeded
    platform::JoystickCaps caps{};          // caps filled in
    std::uint64_t hash = 0;        // checkpoint, end: state_hash()
    FinalState final_state{};      // end
};

// Where a recorder's records go, in order. The program's window runs one as a writer thread
// behind a bounded queue; the tool keeps them in memory.
class RecordingSink {
public:
    virtual ~RecordingSink() = default;
    // The header, once, before any record, outside every tick.
    virtual void begin(const RecordingHeader& header) = 0;
    // One record. It comes from inside the tick, with the tick lock held, so the program's sink
    // must neither allocate nor wait nor write a file there. False when it cannot take the record
    // (a full queue): the recorder then stops recording, and nothing after it reaches the sink.
    virtual bool take(const FlightRecord& record) = 0;
    // In a recording that began with a replay, once the replay has stopped: the pilot's first
    // own input (a key, a restart, a control, the stick moved) has gone to take. From here the
    // recording holds a flight of the pilot's. As take, from inside the tick.
    virtual void pilot_flies() {}
};

}  // namespace avilo
