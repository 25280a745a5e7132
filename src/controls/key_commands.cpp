/*
 * Turns a typed character into a request for the window and a change to the flight. on_char folds
 * the low byte to lower case, settles the request, then passes the character to key_command, which
 * looks it up in a table of small functions working on the shared flight and aircraft records. A
 * replayed key enters through on_recorded_char, which drops the centring key and otherwise takes
 * the same path. The tick lock is not taken here; char_command holds it around the call.
 */
#include "controls/key_commands.h"

#include <cstdint>

#include "aircraft/aircraft_setup.h"
#include "base/ascii_case.h"
#include "controls/control_mapping.h"
#include "view/camera.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr signed char escape_key = 27;
constexpr signed char lowest_command = 27;
constexpr signed char highest_command = 122;
constexpr double trim_step = 0.1;      // control travel per trim or throttle key press
constexpr double throttle_top = 0.9;   // "a" at or above this opens the throttle fully
constexpr double throttle_bottom = 0.1;  // "z" at or below this closes it

// The trim keys test before they step and do not clamp, so a value can end one step past 1.
void raise(double& control) {
    // From 0.95 a press gives 1.05, and the next one changes nothing.
    if (control < 1.0) {
        control = control + trim_step;
    }
}

void lower(double& control) {
    if (control > -1.0) {
        control = control - trim_step;
    }
}

struct KeyCommand {
    char key;
    bool ignored_while_crashed;
    void (*run)();
};

constexpr KeyCommand key_commands[] = {
    {'+', false, [] { zoom(zoom_in); }},
    {'-', false, [] { zoom(zoom_out); }},
    {'8', true, [] { raise(flight_state.elevator); }},
    {'2', true, [] { lower(flight_state.elevator); }},
    {'4', true, [] { raise(flight_state.aileron); }},
    {'6', true, [] { lower(flight_state.aileron); }},
    {'5', true, [] { flight_state.aileron = 0.0; }},
    {centre_elevator_key, true,
     [] {
         // type_char leaves this key out of the recording, so the control it sets is recorded here
         // instead.
         if (Recorder* recorder = recording_hooks.recorder) {
             recorder->control_set(ControlKind::elevator, 0.0);
         }
         flight_state.elevator = 0.0;
     }},
    {'a', true,
     [] {
         double& throttle = flight_state.throttle;
         // From 0.85 a press gives 0.95; the next finds it above 0.9 and sets exactly 1.0.
         throttle = throttle < throttle_top ? throttle + trim_step : 1.0;
     }},
    {'z', true,
     [] {
         double& throttle = flight_state.throttle;
         throttle = throttle > throttle_bottom ? throttle - trim_step : 0.0;
     }},
    {'s', true, [] { flight_state.throttle = 1.0; }},
    {'x', false, [] { flight_state.throttle = 0.0; }},
    {'i', false, [] { launch_aircraft(); }},
    {'j', false,
     [] {
         // Switching on lasts only if the joystick can be read: check_joystick puts the flag back
         // to 0 otherwise.
         aircraft_params.joystick_enabled ^= 1;
         check_joystick();
     }},
    {'t', false, [] { aircraft_params.joystick_throttle ^= 1; }},
};

// The low 8 bits taken as a signed character: codes 128 to 255 become negative.
signed char typed_char(unsigned int character_code) { return static_cast<signed char>(character_code & 0xFFu); }

}  // namespace

WindowRequest on_char(unsigned int character_code) {
    const auto ch = typed_char(character_code);
    const char lower = ascii_lower(static_cast<char>(ch));
    WindowRequest request = WindowRequest::none;
    if (ch == escape_key) {
        request = WindowRequest::minimise;
    } else if (lower == pause_key) {
        request = WindowRequest::pause;
    }
    // Escape and the pause key get here too, but have no row in the table, so they leave the
    // flight alone.
    key_command(lower);
    return request;
}

bool centres_elevator(unsigned int character_code) {
    return static_cast<char>(typed_char(character_code)) == centre_elevator_key;
}

WindowRequest on_recorded_char(unsigned int character_code) {
    if (centres_elevator(character_code)) {
        return WindowRequest::none;
    }
    return on_char(character_code);
}

void key_command(char ch) {
    const auto code = static_cast<signed char>(ch);
    // Code 200 arrives as -56 and is dropped by the lower bound.
    if (code < lowest_command || code > highest_command) {
        return;
    }
    for (const KeyCommand& command : key_commands) {
        if (command.key == ch) {
            if (!(command.ignored_while_crashed && flight_state.crashed != 0)) {
                command.run();
            }
            return;
        }
    }
}

}  // namespace avilo
