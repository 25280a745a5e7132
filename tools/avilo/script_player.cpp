/*
 * Plays an input script into the flight tick by tick, writing throttle, elevator and aileron
 * straight into flight_state, passing keys to on_char and moving a virtual joystick. load attaches
 * the joystick and installs its reader in platform::services; before_tick then applies events as
 * their ticks come, and restart rewinds for another flight. The last stick position is stored
 * here, so it survives an unplug.
 */
#include "script_player.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "controls/key_commands.h"
#include "platform/services.h"
#include "script_file.h"
#include "sim/flight_state.h"
#include "virtual_stick.h"

namespace avilo::tool {

ScriptPlayer::ScriptPlayer() = default;

// The service pointer is cleared first because stick_ is destroyed right after this body.
ScriptPlayer::~ScriptPlayer() {
    if (stick_) {
        platform::services().joystick = nullptr;
        if (plugged_) {
            detach_virtual_stick();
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
    stick_ = make_virtual_stick_reader();
    if (!stick_) {
        std::fprintf(stderr, "avilo: %s: the script attaches a joystick, and this avilo was built without one\n",
                     arguments.input_file.c_str());
        return 1;
    }
    plugged_ = attach_virtual_stick(script_.joystick_axes, script_.joystick_buttons);
    if (!plugged_) {
        std::fprintf(stderr, "avilo: cannot attach the virtual joystick\n");
        return 1;
    }
    // Reached only with the device attached, so a failed load leaves the service as it was.
    platform::services().joystick = stick_.get();
    set_stick();
    return std::nullopt;
}

// Keeps the reader that load installed and replaces only the device under it. The positions are
// zeroed before set_stick, which would otherwise hand the new device the last flight's.
std::optional<int> ScriptPlayer::restart() {
    next_event_ = 0;
    if (!stick_) {
        return std::nullopt;
    }
    if (plugged_) {
        detach_virtual_stick();
    }
    std::fill(std::begin(axis_), std::end(axis_), std::int16_t{0});
    std::fill(std::begin(button_held_), std::end(button_held_), false);
    plugged_ = attach_virtual_stick(script_.joystick_axes, script_.joystick_buttons);
    if (!plugged_) {
        std::fprintf(stderr, "avilo: cannot attach the virtual joystick\n");
        return 1;
    }
    set_stick();
    return std::nullopt;
}

// Each loop stops at the smaller of the script's stick size and the attached device's, so a
// two-axis joystick is sent axes 0 and 1 at most. Callers check plugged_ first.
void ScriptPlayer::set_stick() {
    for (int a = 0; a < stick_axis_count && a < script_.joystick_axes; ++a) {
        set_virtual_stick_axis(a, axis_[a]);
    }
    for (int b = 0; b < stick_button_count && b < script_.joystick_buttons; ++b) {
        set_virtual_stick_button(b, button_held_[b]);
    }
}

void ScriptPlayer::before_tick(std::uint32_t tick) {
    // next_event_ only moves forward here, and events must be in tick order: the first one later
    // than tick ends the loop.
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
                // While unplugged the new position is only stored; the plug event below sends it
                // once the device is back.
                if (plugged_) {
                    set_stick();
                }
                break;
            case InputKind::unplug:
                if (plugged_) {
                    detach_virtual_stick();
                    plugged_ = false;
                }
                break;
            case InputKind::plug:
                if (!plugged_) {
                    plugged_ = attach_virtual_stick(script_.joystick_axes, script_.joystick_buttons);
                    if (plugged_) {
                        set_stick();
                    }
                }
                break;
        }
    }
}

}  // namespace avilo::tool
