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
    for (const auto& event : script.events) {
        require(event.tick >= 1, "ticks count from 1");
        const bool joystick_event = event.kind == avilo::tool::InputKind::stick ||
                                    event.kind == avilo::tool::InputKind::plug ||
                                    event.kind == avilo::tool::InputKind::unplug;
        require(!joystick_event || script.has_joystick, "joystick events need a joystick");
    }
    require(script.joystick_axes >= 0 && script.joystick_axes <= avilo::tool::max_joystick_axes &&
                script.joystick_buttons >= 0 && script.joystick_buttons <= avilo::tool::max_joystick_buttons,
            "joystick size within its limits");
    return 0;
}
