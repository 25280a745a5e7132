// Any bytes as the controls file, read as the program reads it at start-up, written back as the
// set-up dialog writes it, and its profiles applied to a device.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "platform/controller_profile.h"
#include "platform/controls_file.h"

namespace {

using avilo::fuzz::require;
using namespace avilo::platform;

bool printable_line(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            return false;
        }
    }
    return true;
}

bool usable_source(const AxisSource& source, bool none_allowed) {
    const bool axis = (source.axis >= 0 && source.axis < max_controller_axes) || (none_allowed && source.axis == no_axis);
    return axis && source.min >= sdl_axis_min && source.max <= sdl_axis_max && source.min <= source.max;
}

bool usable_button(std::int32_t button) {
    return button == no_button || (button >= 0 && button < max_controller_buttons);
}

void check_profile(const ControllerProfile& profile, const std::uint8_t* data, std::size_t size) {
    require(usable_source(profile.aileron, false) && usable_source(profile.elevator, false) &&
                usable_source(profile.throttle, true),
            "an axis, travel or reverse flag outside what the file may give");
    require(usable_button(profile.zoom_in_button) && usable_button(profile.zoom_out_button) &&
                usable_button(profile.low_rate_button) && usable_button(profile.restart_button) &&
                usable_button(profile.pause_button) && usable_button(profile.joystick_button) &&
                usable_button(profile.throttle_button) && usable_button(profile.take_over_button),
            "a button out of range");
    require(profile.mode >= no_stick_mode && profile.mode <= 4, "a stick mode out of range");
    // The profile applied to a device made of the input's own bytes.
    ControllerInputs inputs;
    inputs.axis_count = size != 0 ? data[0] % (max_controller_axes + 1) : 0;
    inputs.button_count = size > 1 ? data[1] % (max_controller_buttons + 1) : 0;
    for (std::int32_t a = 0; a < inputs.axis_count && 2 + 2 * static_cast<std::size_t>(a) + 1 < size; ++a) {
        inputs.axes[a] = static_cast<std::int16_t>(data[2 + 2 * a] | (data[3 + 2 * a] << 8));
    }
    for (std::int32_t b = 0; b < inputs.button_count; ++b) {
        inputs.buttons[b] = static_cast<std::size_t>(b) < size && (data[b] & 1) != 0;
    }
    const JoystickCaps caps = profile_caps(profile, inputs.axis_count, 1);
    const JoystickPosition position = profile_position(profile, inputs, 1);
    require(caps.x_min <= caps.x_max && caps.y_min <= caps.y_max && caps.z_min <= caps.z_max, "capabilities order");
    // A control with a centre or a shape reads over centred_travel, one unit more than SDL's span.
    require(caps.x_max <= centred_travel && caps.y_max <= centred_travel && caps.z_max <= centred_travel,
            "capabilities range");
    // A travel without a centre reports SDL's value as it is, which the joystick layer holds inside
    // the capabilities.
    require(position.x <= centred_travel && position.y <= centred_travel && position.z <= centred_travel &&
                position.buttons <= 3u,
            "position range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const avilo::fuzz::InputFile file(".ini");
    avilo::fuzz::write_input_file(file.path(), data, size);
    const ControlsReading reading = read_controls_file(file.path());
    require(reading.found, "a file that is there is found");
    require(reading.notes.size() <= max_kept_notes && reading.notes.size() <= reading.note_count, "note count");
    for (const std::string& note : reading.notes) {
        require(!note.empty() && printable_line(note), "a note is one printable line");
    }
    const ControlsFile& controls = reading.controls;
    require(controls.devices.size() <= max_device_sections, "device sections");
    require(controls.device.empty() || is_device_guid(controls.device), "chosen device");
    for (const ControllerSection& section : controls.devices) {
        require(is_device_guid(section.guid), "a section's GUID");
        require(section.index >= 1 && section.index <= max_twin_index, "a section's twin index");
        require(section.plane.find('/') == std::string::npos, "a section's plane without folders");
        check_profile(section.profile, data, size);
    }
    check_profile(controls.any, data, size);

    // Written back, the controls read again without a note, and writing them once more changes
    // nothing: the writer's names lose only what one line cannot hold.
    const ControlsReading again = parse_controls_text(controls_text(controls));
    require(again.note_count == 0, "what the writer writes reads without a note");
    require(parse_controls_text(controls_text(again.controls)).controls == again.controls, "writing is stable");
    require(again.controls.devices.size() == controls.devices.size() && again.controls.device == controls.device &&
                again.controls.has_any == controls.has_any && again.controls.any == controls.any,
            "written back, the controls are the same");
    for (std::size_t i = 0; i < controls.devices.size(); ++i) {
        require(again.controls.devices[i].profile == controls.devices[i].profile, "a profile written back");
    }
    return 0;
}
