// Any bytes as an input script for "avilo fly --input": parsed, and either refused with a
// printable one-line reason on a line that exists, or accepted as events in tick order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "input_script.h"

using avilo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    avilo::tool::InputScript script;
    const auto error = avilo::tool::parse_input_script(text, script);
    if (error) {
        int lines = 1;
        for (const char c : text) {
            lines += c == '\n' ? 1 : 0;
        }
        require(error->line >= 1 && error->line <= lines, "error line lies in the script");
        require(!error->reason.empty(), "error has a reason");
        for (const char c : error->reason) {
            require(c >= 0x20 && c < 0x7f, "error reason is printable ASCII on one line");
        }
        return 0;
    }
    for (std::size_t i = 1; i < script.events.size(); ++i) {
        require(script.events[i - 1].tick <= script.events[i].tick, "events in tick order");
    }
    // Every joystick event meets a device, and an axis or button line one of that device's.
    bool has_device = script.has_joystick;
    int axes = script.joystick_axes;
    int buttons = script.joystick_buttons;
    for (const auto& event : script.events) {
        using avilo::tool::InputKind;
        require(event.tick >= 1, "ticks count from 1");
        if (event.new_device) {
            require(event.kind == InputKind::plug, "only a plug line brings a new device");
            require(script.has_new_devices, "the script knows it brings new devices");
            require(!event.device.gamepad || (event.device.axes >= avilo::tool::gamepad_axes &&
                                              event.device.buttons >= avilo::tool::gamepad_buttons),
                    "a gamepad has SDL's standard axes and buttons");
            has_device = true;
            axes = event.device.axes;
            buttons = event.device.buttons;
            continue;
        }
        const bool joystick_event = event.kind == InputKind::stick || event.kind == InputKind::axis ||
                                    event.kind == InputKind::button || event.kind == InputKind::plug ||
                                    event.kind == InputKind::unplug;
        require(!joystick_event || has_device, "joystick events need a device");
        require(event.kind != InputKind::axis || (event.index >= 0 && event.index < axes), "an axis the device has");
        require(event.kind != InputKind::button || (event.index >= 0 && event.index < buttons),
                "a button the device has");
    }
    require(script.joystick_axes >= 0 && script.joystick_axes <= avilo::tool::max_joystick_axes &&
                script.joystick_buttons >= 0 && script.joystick_buttons <= avilo::tool::max_joystick_buttons,
            "joystick size within its limits");
    return 0;
}
