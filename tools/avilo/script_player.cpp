#include "script_player.h"

#include <cstdio>

#include "controls/key_commands.h"
#include "platform/sdl/joystick_sdl.h"
#include "platform/services.h"
#include "script_file.h"
#include "sim/flight_state.h"

namespace avilo::tool {

ScriptPlayer::ScriptPlayer() = default;

ScriptPlayer::~ScriptPlayer() {
    if (sdl_) {
        platform::services().joystick = nullptr;
        if (plugged_) {
            platform::detach_virtual_joystick();
        }
    }
}

std::optional<int> ScriptPlayer::load(const Arguments& arguments) {
    if (auto status = load_input_script(arguments, script_)) {
        return status;
    }
    if (!script_.has_joystick) {
        return std::nullopt;
    }
    sdl_ = std::make_unique<platform::SdlJoystick>();
    plugged_ = platform::attach_virtual_joystick(script_.joystick_axes, script_.joystick_buttons);
    if (!plugged_) {
        std::fprintf(stderr, "avilo: cannot attach the virtual joystick\n");
        return 1;
    }
    platform::services().joystick = sdl_.get();
    set_stick();
    return std::nullopt;
}

void ScriptPlayer::set_stick() {
    for (int a = 0; a < stick_axis_count && a < script_.joystick_axes; ++a) {
        platform::set_virtual_joystick_axis(a, axis_[a]);
    }
    for (int b = 0; b < stick_button_count && b < script_.joystick_buttons; ++b) {
        platform::set_virtual_joystick_button(b, button_held_[b]);
    }
}

void ScriptPlayer::before_tick(std::uint32_t tick) {
    for (; next_event_ < script_.events.size() && script_.events[next_event_].tick <= tick; ++next_event_) {
        const InputEvent& event = script_.events[next_event_];
        switch (event.kind) {
            case InputKind::throttle: flight_state.throttle = event.value; break;
            case InputKind::elevator: flight_state.elevator = event.value; break;
            case InputKind::aileron: flight_state.aileron = event.value; break;
            case InputKind::key:
                // Escape, too, goes to the keyboard handler: with no window installed its
                // minimise does nothing, and the character goes on to the key commands.
                for (char c : event.keys) {
                    on_char(static_cast<unsigned char>(c));
                }
                break;
            case InputKind::stick:
                for (int a = 0; a < stick_axis_count; ++a) {
                    axis_[a] = event.axis[a];
                }
                for (int b = 0; b < stick_button_count; ++b) {
                    button_held_[b] = event.button_held[b];
                }
                if (plugged_) {
                    set_stick();
                }
                break;
            case InputKind::unplug:
                if (plugged_) {
                    platform::detach_virtual_joystick();
                    plugged_ = false;
                }
                break;
            case InputKind::plug:
                if (!plugged_) {
                    plugged_ = platform::attach_virtual_joystick(script_.joystick_axes, script_.joystick_buttons);
                    if (plugged_) {
                        set_stick();
                    }
                }
                break;
        }
    }
}

}  // namespace avilo::tool
