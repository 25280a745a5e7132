#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording/text_lines.h"
#include "world/air_settings.h"

namespace avilo::tool {

inline constexpr int stick_axis_count = 3;    // x, y and the third axis
inline constexpr int stick_button_count = 2;  // buttons 1 and 2
inline constexpr int max_joystick_axes = 16;
inline constexpr int max_joystick_buttons = 32;
inline constexpr int gamepad_axes = 6;      // SDL's standard mapping of a virtual game controller
inline constexpr int gamepad_buttons = 15;  // needs these at least
inline constexpr std::size_t max_script_line_bytes = max_text_line_bytes;
inline constexpr std::size_t max_script_event_mib = 256;  // held by a script's events, as event_bytes counts

enum class InputKind { throttle, elevator, aileron, key, stick, axis, button, unplug, plug, restart, air, controls };

// A virtual device as a script describes it.
struct DeviceShape {
    int axes = 0;
    int buttons = 0;
    bool gamepad = false;  // SDL reads it as a game controller
};

// One scripted event, applied before the frame tick it names.
struct InputEvent {
    std::uint32_t tick;                       // the tick before which it happens, from 1
    InputKind kind;
    double value;                             // the control position for throttle, elevator, aileron
    std::string keys;                         // the characters typed for key, escapes resolved
    std::string file;                         // the controls file for controls, as the script names it
    std::int16_t axis[stick_axis_count];      // SDL axis values for stick, -32768 to 32767
    bool button_held[stick_button_count];     // buttons for stick
    int index;                                // the SDL axis or button for axis and button
    std::int16_t position;                    // the SDL axis value for axis
    bool held;                                // the button for button
    bool new_device;                          // plug: a new device of this shape, else the latest back
    DeviceShape device;
    AirSettings air;                          // the air from here on, for air
    int line;                                 // line of the script, from 1
};

struct InputScript {
    bool has_joystick = false;  // a virtual joystick is attached before set-up
    int joystick_axes = 0;
    int joystick_buttons = 0;
    bool joystick_gamepad = false;
    bool has_new_devices = false;  // a plug line brings a new device, so the program needs its joystick
    std::vector<InputEvent> events;  // in tick order; events of one tick in script order
};

struct ScriptError {
    int line;            // from 1
    std::string reason;  // one line, printable ASCII
};

// What one event holds in memory, counted against the bound on a script's size.
std::size_t event_bytes(const InputEvent& event);

// Reads a script one line at a time into the script it is given, which it first empties. Any
// bytes are accepted as input. The first unknown or malformed line gives the error, after which
// no more lines should be given; the script is then in an unspecified but valid state. A line
// longer than max_script_line_bytes or holding a NUL byte is refused, and so is the line whose
// event would make the events hold more than event_mib_limit MiB, so that the memory a script
// takes stays bounded however long its source runs on.
class ScriptParser {
public:
    explicit ScriptParser(InputScript& script, std::size_t event_mib_limit = max_script_event_mib);

    // The next line, without its line end. Only its first max_script_line_bytes + 1 bytes are
    // looked at, so a reader need keep no more of a line than that to have it refused.
    std::optional<ScriptError> take_line(std::string_view line);

    // After the last line: the events into tick order, then the checks that need the whole
    // script: each joystick event has a device (the joystick line's or a new one plugged in at an
    // earlier tick or earlier in the same one), each axis or button line names one that device
    // has, and a controls line has the program's joystick to set up (the script has a device).
    std::optional<ScriptError> finish();

private:
    std::optional<std::string> parse_line(std::string_view line);

    InputScript& script_;
    std::size_t event_mib_limit_;
    std::size_t held_bytes_ = 0;    // by the events so far
    int line_number_ = 0;           // of the last line taken
};

// Reads a whole script, a line at a time, as ScriptParser does.
std::optional<ScriptError> parse_input_script(const std::string& text, InputScript& script);

}  // namespace avilo::tool
