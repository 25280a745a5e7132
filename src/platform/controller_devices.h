#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controller_profile.h"
#include "platform/controls_file.h"

namespace avilo::platform {

// One device plugged in, as the set-up dialog lists it.
struct ControllerInfo {
    std::int32_t instance = -1;  // the backend's number for it, for as long as it stays plugged in
    std::string guid;            // its SDL GUID, the name of its section in the controls file
    std::string name;
    std::int32_t axes = 0;       // as read through its profile: a game controller's are SDL's mapping's
    std::int32_t buttons = 0;
    bool gamepad = false;        // read through SDL's game-controller mapping
    std::vector<std::string> axis_names;    // a game controller's names for its axes ("rightx"), else empty
    std::vector<std::string> button_names;  // and for its buttons ("rightshoulder"), else empty
    // Which buttons, by number, the device has: a game controller's mapping names every button
    // SDL knows, of which a pad has only some. Empty when it has every one of its count.
    std::vector<bool> button_present;
    // Its place among the devices plugged in with the same GUID, in SDL's order, from 1.
    std::int32_t twin_index = 1;
    bool operator==(const ControllerInfo&) const = default;
};

// What the status bar needs to say of the device in use.
struct ControllerStatus {
    // Throttle safety holds the throttle closed until the stick has been closed once; the
    // throttle stick reads throttle_percent open meanwhile.
    bool throttle_held = false;
    std::int32_t throttle_percent = 0;
    // A device read without a set-up of its own whose throttle read open when it came into use,
    // and has not been closed since.
    bool open_without_set_up = false;
    // The device in use went and its failsafe holds the throttle closed and the surfaces centred.
    bool failsafe = false;
};

// What the set-up dialog needs of the devices beyond the reads of the tick: which are there,
// every axis and button of one of them, and the controls in force. Each call is safe against
// the tick's reads on another thread.
class ControllerDevices {
public:
    virtual ~ControllerDevices() = default;
    virtual std::vector<ControllerInfo> list_controllers() = 0;
    // The instance of the device that the tick reads, -1 when none is plugged in.
    virtual std::int32_t controller_in_use() = 0;
    // Every axis and button of one device; false when it is not plugged in.
    virtual bool read_controller(std::int32_t instance, ControllerInputs& inputs) = 0;
    virtual ControlsFile controls() = 0;
    // The controls in force from the next read on: the device in use is chosen again and read
    // with its profile. The joystick layer's calibration is the caller's to redo.
    virtual void set_controls(const ControlsFile& controls) = 0;
    // The plane that flies, by its file's name without folders: a section for that plane is used
    // from the next read on, and the device is read under a new number when its profile changes.
    virtual void set_plane(const std::string& plane_file_name) = 0;
    // Throttle safety again for the device in use, as after a restart.
    virtual void arm_throttle_safety() = 0;
    virtual ControllerStatus controller_status() = 0;
};

}  // namespace avilo::platform
