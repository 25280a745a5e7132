#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <optional>

#include "arguments.h"
#include "input_script.h"
#include "platform/joystick_device.h"

namespace avilo::tool {

// Plays an input script into the running program: the virtual joystick before set-up, then
// each tick's events just before that tick.
class ScriptPlayer {
public:
    ScriptPlayer();
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Reads the --input script, if any, then attaches and installs its virtual joystick, if it
    // has one. On failure prints why and returns the tool's exit status.
    std::optional<int> load(const Arguments& arguments);

    // Applies, in script order, every event of the given tick and of earlier ticks not yet applied.
    void before_tick(std::uint32_t tick);

    // Plays the script again from its start, for a second flight under it: its joystick, where
    // it has one, is plugged in afresh at rest. On failure prints why and returns the exit status.
    std::optional<int> restart();

private:
    void set_stick();

    InputScript script_;
    std::size_t next_event_ = 0;
    std::unique_ptr<platform::JoystickDevice> stick_;  // the joystick the program reads, while the script has one
    bool plugged_ = false;
    std::int16_t axis_[stick_axis_count] = {};  // latest stick, put back when the joystick returns
    bool button_held_[stick_button_count] = {};
};

}  // namespace avilo::tool
