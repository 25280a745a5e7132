#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avilo::tool {

inline constexpr int stick_axis_count = 3;    // x, y and the third axis
inline constexpr int stick_button_count = 2;  // buttons 1 and 2
inline constexpr int max_joystick_axes = 16;
inline constexpr int max_joystick_buttons = 32;

enum class InputKind { throttle, elevator, aileron, key, stick, unplug, plug };

// One scripted event, applied before the frame tick it names.
struct InputEvent {
    std::uint32_t tick;                       // the tick before which it happens, from 1
    InputKind kind;
    double value;                             // the control position for throttle, elevator, aileron
    std::string keys;                         // the characters typed for key, escapes resolved
    std::int16_t axis[stick_axis_count];      // SDL axis values for stick, -32768 to 32767
    bool button_held[stick_button_count];     // buttons for stick
    int line;                                 // line of the script, from 1
};

struct InputScript {
    bool has_joystick = false;  // a virtual joystick is attached before set-up
    int joystick_axes = 0;
    int joystick_buttons = 0;
    std::vector<InputEvent> events;  // in tick order; events of one tick in script order
};

struct ScriptError {
    int line;            // from 1
    std::string reason;  // one line, printable ASCII
};

// Reads a whole script. Any bytes are accepted as input; the first unknown or malformed line
// gives the error and the script is left in an unspecified but valid state.
std::optional<ScriptError> parse_input_script(const std::string& text, InputScript& script);

}  // namespace avilo::tool
