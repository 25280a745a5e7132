/*
 * Feeds a parsed input script into the running program tick by tick: flight commands, typed keys,
 * and the moves, plugging and controls changes of a virtual joystick. load reads the script and
 * the controls files it needs, has restart plug the joystick in, and then installs the reader in
 * platform::services. before_tick walks script_.events by next_event_, which restart sets back to
 * the beginning. Axis and button positions are kept here whether or not a device is plugged in, so
 * plugging the same device in again restores them.
 */
#include "script/script_player.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/application.h"
#include "platform/regular_file.h"
#include "platform/services.h"
#include "recording/script_words.h"
#include "run/controls_option.h"
#include "script/script_file.h"
#include "script/virtual_stick.h"

namespace avilo::tool {
namespace {

std::optional<int> cannot_attach() {
    std::fprintf(stderr, "avilo: cannot attach the virtual joystick\n");
    return 1;
}

// A file a script names: an absolute name as it is, any other in the script's own folder.
std::string beside_script(const std::string& script_file, const std::string& name) {
    // The folder is kept with its slash: for script "runs/a.txt" and name "pad.cfg" the slash is
    // at 4, substr gives "runs/" and the result is "runs/pad.cfg". A script name without a slash
    // has no folder to add, so the name is left relative to the working directory.
    const std::size_t slash = script_file.rfind('/');
    if (name.starts_with('/') || slash == std::string::npos) {
        return name;
    }
    return script_file.substr(0, slash + 1) + name;
}

}  // namespace

ScriptPlayer::ScriptPlayer() = default;

// stick_ is destroyed only after this body has run, so the program's pointers to it are cleared
// first. devices_ points into the same object and needs no release of its own.
ScriptPlayer::~ScriptPlayer() {
    if (stick_) {
        platform::services().joystick = nullptr;
        platform::services().controllers = nullptr;
        if (plugged_) {
            detach_virtual_stick();
        }
    }
}

std::optional<int> ScriptPlayer::load(const FlightOptions& options) {
    InputScript script;
    if (auto status = load_input_script(options, script)) {
        return status;
    }
    return load(options, std::move(script));
}

std::optional<int> ScriptPlayer::load(const FlightOptions& options, InputScript script) {
    script_ = std::move(script);
    // Both this and the set-ups are read before the check for a device, so a failure in either
    // ends the load even when the script has no joystick.
    platform::ControlsFile controls;
    if (auto status = load_controls_option(options, controls)) {
        return status;
    }
    if (auto status = read_set_ups(options.input_file)) {
        return status;
    }
    if (!script_.has_joystick && !script_.has_new_devices) {
        return std::nullopt;
    }
    // The reader is made from controls before they are moved into start_controls_, where restart
    // finds them when it has to build the reader anew.
    StickReader reader = make_virtual_stick_reader(controls);
    stick_ = std::move(reader.joystick);
    devices_ = reader.devices;
    start_controls_ = std::move(controls);
    if (!stick_) {
        std::fprintf(stderr, "avilo: %s: the script attaches a joystick, and this avilo was built without one\n",
                     options.input_file.c_str());
        return 1;
    }
    // Installed in the services only once this succeeds, so a joystick that could not be attached
    // is never offered to the program.
    if (auto status = restart()) {
        return status;
    }
    platform::services().joystick = stick_.get();
    platform::services().controllers = devices_;
    return std::nullopt;
}

// Fills two tables: set_ups_ has one entry for each file, and set_up_of_event_ one index for each
// controls event. Lines naming A, B and A again give set_ups_ {A, B} and set_up_of_event_ {0, 1,
// 0}, so the third event takes set_ups_[0].
std::optional<int> ScriptPlayer::read_set_ups(const std::string& script_file) {
    set_ups_.clear();
    set_up_of_event_.clear();
    // Each file is read once, however many names and lines it has, so that a script naming one
    // file in a million ways holds it once.
    std::map<std::pair<dev_t, ino_t>, std::size_t> read;
    for (const InputEvent& event : script_.events) {
        if (event.kind != InputKind::controls) {
            continue;
        }
        const std::string path = beside_script(script_file, event.file);
        struct stat status {};
        if (stat(path.c_str(), &status) == 0) {
            // Device and inode number name the file itself, so "pad.cfg", "./pad.cfg" and a link
            // to it all find the same entry.
            if (auto known = read.find({status.st_dev, status.st_ino}); known != read.end()) {
                set_up_of_event_.push_back(known->second);
                continue;
            }
        }
        const std::string shown = printable_text(path);
        platform::ControlsFile controls;
        if (const int error = read_controls_with_warnings(path, shown, controls); error != 0) {
            std::fprintf(stderr, "avilo: %s:%d: cannot open controls file '%s': %s\n", script_file.c_str(), event.line,
                         shown.c_str(), platform::open_error_text(error));
            return 2;
        }
        read.emplace(std::pair{status.st_dev, status.st_ino}, set_ups_.size());
        set_up_of_event_.push_back(set_ups_.size());
        set_ups_.push_back(std::move(controls));
    }
    return std::nullopt;
}

// Serves both the first start, from load, and each later flight. The order matters: the old device
// is unplugged before the reader is replaced, and the positions are cleared before plug_in sends
// them to the new device.
std::optional<int> ScriptPlayer::restart() {
    next_event_ = 0;
    next_set_up_ = 0;
    if (!stick_) {
        return std::nullopt;
    }
    if (plugged_) {
        detach_virtual_stick();
        plugged_ = false;
    }
    // After a set-up in the flight, a joystick of its own starts the next one as the first began:
    // with the controls it began with, and with nothing of the old one's devices.
    if (set_up_changed_) {
        // The services are emptied before the reset, as they would otherwise point at a destroyed
        // joystick while the new one is made.
        platform::services().joystick = nullptr;
        platform::services().controllers = nullptr;
        stick_.reset();
        StickReader reader = make_virtual_stick_reader(start_controls_);
        stick_ = std::move(reader.joystick);
        devices_ = reader.devices;
        platform::services().joystick = stick_.get();
        platform::services().controllers = devices_;
        set_up_changed_ = false;
    }
    rest();
    // Plug events may have left another device's shape, number and name here, so they go back to
    // those of the script's joystick line. A script with only new devices stops here with nothing
    // plugged in.
    device_ = DeviceShape{script_.joystick_axes, script_.joystick_buttons, script_.joystick_gamepad};
    device_number_ = 1;
    device_name_.clear();
    if (script_.has_joystick) {
        plug_in();
        if (!plugged_) {
            return cannot_attach();
        }
    }
    return std::nullopt;
}

void ScriptPlayer::rest() {
    std::fill(std::begin(axis_), std::end(axis_), std::int16_t{0});
    std::fill(std::begin(button_held_), std::end(button_held_), false);
}

// A freshly attached device knows nothing of the positions held here, so they are all sent to it.
// If the attach fails, plugged_ is false and the put calls do nothing.
void ScriptPlayer::plug_in() {
    plugged_ = attach_virtual_stick(device_.axes, device_.buttons, device_.gamepad,
                                    device_name_.empty() ? nullptr : device_name_.c_str());
    for (int a = 0; a < device_.axes; ++a) {
        put_axis(a);
    }
    for (int b = 0; b < device_.buttons; ++b) {
        put_button(b);
    }
}

// A script may move an axis while the device is out, or one the device lacks. The caller has
// already stored the position in axis_, so only the sending is skipped, and plug_in makes up for
// it later.
void ScriptPlayer::put_axis(int axis) {
    if (plugged_ && axis < device_.axes) {
        set_virtual_stick_axis(axis, axis_[axis]);
    }
}

void ScriptPlayer::put_button(int button) {
    if (plugged_ && button < device_.buttons) {
        set_virtual_stick_button(button, button_held_[button]);
    }
}

void ScriptPlayer::before_tick(std::uint32_t tick) {
    // The loop stops at the first event of a later tick, so it counts on events being in tick
    // order. With events at ticks 0, 5, 5 and 9, a call for tick 5 after one for tick 0 plays the
    // two at 5 and leaves next_event_ at 3.
    for (; next_event_ < script_.events.size() && script_.events[next_event_].tick <= tick; ++next_event_) {
        const InputEvent& event = script_.events[next_event_];
        switch (event.kind) {
            case InputKind::throttle: control_command(ControlKind::throttle, event.value); break;
            case InputKind::elevator: control_command(ControlKind::elevator, event.value); break;
            case InputKind::aileron: control_command(ControlKind::aileron, event.value); break;
            case InputKind::key:
                // Each character as the window types it: Escape too goes to the keyboard handler,
                // where with no window installed its minimise does nothing.
                for (char c : event.keys) {
                    char_command(static_cast<unsigned char>(c));
                }
                break;
            case InputKind::restart: restart_command(); break;
            case InputKind::air: air_command(event.air); break;
            case InputKind::controls:
                // As the set-up dialog's OK: the recording holds the change, and the flight goes on.
                controls_command(*devices_, set_ups_[set_up_of_event_[next_set_up_++]]);
                set_up_changed_ = true;
                break;
            case InputKind::stick:
                for (int a = 0; a < stick_axis_count; ++a) {
                    axis_[a] = event.axis[a];
                    put_axis(a);
                }
                for (int b = 0; b < stick_button_count; ++b) {
                    button_held_[b] = event.button_held[b];
                    put_button(b);
                }
                break;
            case InputKind::axis:
                axis_[event.index] = event.position;
                put_axis(event.index);
                break;
            case InputKind::button:
                button_held_[event.index] = event.held;
                put_button(event.index);
                break;
            case InputKind::unplug:
                if (plugged_) {
                    detach_virtual_stick();
                    plugged_ = false;
                }
                break;
            case InputKind::plug:
                // A new device takes the place of the one in use, if any, and arrives at rest.
                if (event.new_device) {
                    // The old device goes out while device_ still describes it; leaving plugged_
                    // true would make the check below skip the attach.
                    if (plugged_) {
                        detach_virtual_stick();
                        plugged_ = false;
                    }
                    rest();
                    device_ = event.device;
                    // The number is raised before use, so the first new device is "avilo device
                    // 2". restart sets it back to 1, which gives a second flight the same names.
                    device_name_ = "avilo device " + std::to_string(++device_number_);
                }
                // For a plug without a new device this keeps device_ and the stored positions, and
                // does nothing if it is already in.
                if (!plugged_) {
                    plug_in();
                }
                break;
        }
    }
}

}  // namespace avilo::tool
