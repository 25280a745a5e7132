#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controller_devices.h"
#include "platform/controls_file.h"
#include "platform/joystick_device.h"
#include "run/flight_options.h"
#include "script/input_script.h"

namespace avilo::tool {

// Plays an input script into the running program: the virtual joystick before set-up, then
// each tick's events just before that tick.
class ScriptPlayer {
public:
    ScriptPlayer();
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Reads the --input script, the --controls file, if any, and the controls files that the
    // script's controls lines name. When the script has a device, installs the program's joystick
    // with the --controls file and attaches the script's joystick, if it has one. On failure
    // prints why and returns the tool's exit status.
    std::optional<int> load(const FlightOptions& options);

    // The same with a script already read.
    std::optional<int> load(const FlightOptions& options, InputScript script);

    // Applies, in script order, every event of the given tick and of earlier ticks not yet applied.
    void before_tick(std::uint32_t tick);

    // Plays the script again from its start, for a second flight under it: its joystick, where
    // it has one, is plugged in afresh at rest. On failure prints why and returns the exit status.
    std::optional<int> restart();

private:
    // Reads the file of each controls line, named from the script's folder unless absolute, once
    // for each file. On failure prints why and returns status 2: the script's line is wrong.
    std::optional<int> read_set_ups(const std::string& script_file);
    void plug_in();                       // the latest device, with the positions it holds
    void put_axis(int axis);              // on the device, when it is plugged in
    void put_button(int button);
    void rest();                          // every axis centred, every button released

    InputScript script_;
    std::size_t next_event_ = 0;
    std::unique_ptr<platform::JoystickDevice> stick_;  // the joystick the program reads, while the script has one
    platform::ControllerDevices* devices_ = nullptr;   // its set-up side
    platform::ControlsFile start_controls_;            // the --controls file's, in force at the start
    std::vector<platform::ControlsFile> set_ups_;      // the files the controls lines name, each once
    std::vector<std::size_t> set_up_of_event_;          // for each controls event in play order, its file
    std::size_t next_set_up_ = 0;
    bool set_up_changed_ = false;                      // a controls event has been played
    bool plugged_ = false;
    DeviceShape device_;                 // the latest device plugged in
    int device_number_ = 1;              // 1 for the joystick line's, then counting the new ones
    std::string device_name_;            // SDL's own for the first, so that a new one is another device
    std::int16_t axis_[max_joystick_axes] = {};  // the latest device's, put back when it returns
    bool button_held_[max_joystick_buttons] = {};
};

}  // namespace avilo::tool
