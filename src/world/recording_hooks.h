#pragma once

#include <cstdint>
#include <string>

#include "platform/joystick_device.h"
#include "world/flight_settings.h"
#include "world/plane_file_bytes.h"

namespace avilo {

// What a replay needs beside the events to fly a recorded flight again; a start-up gives it.
struct RecordingHeader {
    std::string plane_name;  // the plane file as the program named it; empty for the built-in trainer
    PlaneFileBytes plane;    // its bytes as the reader read them; not from a file for the built-in trainer
    FlightSettings settings;
    std::string task;        // the task flown, by the name the recording spells it with; empty for free flight
};

enum class ControlKind : std::uint8_t { throttle, elevator, aileron };

// What the start-up, the commands, the joystick layer and the tick tell a flight recorder in
// force, each with the tick lock held. The recording's own room implements it
// (recording/flight_recorder.h), so that the rooms below it need no header of it.
class Recorder {
public:
    virtual void begin() = 0;                                        // before a start-up
    virtual void start_up_done(const RecordingHeader& header) = 0;  // once the start-up has ended
    virtual void finish() = 0;                                       // the recording ends
    virtual void replay_stopped() = 0;                               // a replay in force has stopped
    virtual void key_typed(unsigned int character_code) = 0;
    virtual void restarted() = 0;
    virtual void auto_zoom_switched() = 0;
    virtual void air_set(const AirSettings& air) = 0;  // the Air dialog's new air
    virtual void control_set(ControlKind control, double value) = 0;
    // The joystick set-up's OK gave the devices new controls; the calibration's call follows.
    virtual void joystick_set_up() = 0;
    // What each of the joystick layer's calls gave: the capabilities before and after the call,
    // the read's result and position.
    virtual void caps_got(const platform::JoystickCaps& before, const platform::JoystickCaps& after) = 0;
    virtual void position_got(int result, const platform::JoystickPosition& position) = 0;
    virtual void tick_begins() = 0;
    virtual void tick_ends() = 0;

protected:
    ~Recorder() = default;
};

// What the commands, the joystick layer and the tick ask of a replay in force, each with the
// tick lock held.
class Replay {
public:
    virtual void tick_begins() = 0;  // the recorded events before the tick are applied here
    virtual void tick_ends() = 0;    // the recorded checkpoint after the tick is checked here
    virtual void stop() = 0;         // the pilot takes over, or another plane is opened
    // While it runs, the replay answers the joystick layer's calls from the recording, in place
    // of the device; once it has stopped, the device answers again.
    virtual bool answers_stick() const = 0;
    virtual void replay_caps(platform::JoystickCaps& caps) = 0;
    virtual int replay_position(platform::JoystickPosition& position) = 0;

protected:
    ~Replay() = default;
};

// The flight recorder and the replay in force, each null when there is none. Both are set and
// cleared with the tick lock held, and the tick and the commands look at them under it.
struct RecordingHooks {
    Recorder* recorder = nullptr;
    Replay* replay = nullptr;
};

}  // namespace avilo
