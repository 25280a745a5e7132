#pragma once

#include <cstdint>
#include <string>

namespace avilo {

// The texts of the main window's status bar, each made from what the frame clock published and
// what the window knows; an empty text says nothing.

// "press i" writes the restart key as it is typed, "P goes on" the pause key as its menu shows it; each takes either case.
inline constexpr const char* crashed_status_text = "Crashed: press i or File > Restart";
inline constexpr const char* paused_status_text = "Paused";
// The pilot's own pause (P or Flight > Pause), with the window shown.
inline constexpr const char* pilot_paused_status_text = "Paused: P goes on";
// A clock started with a period below 1 ms makes no timer: nothing ever ticks.
inline constexpr const char* stopped_status_text = "Stopped: frame_period_ms must be 1 or more";
inline constexpr const char* built_in_trainer_text = "Built-in trainer";
inline constexpr const char* keyboard_text = "Keyboard";
inline constexpr const char* no_joystick_text = "Keyboard (no joystick plugged in)";

inline constexpr const char* airborne_text = "Airborne";
inline constexpr const char* on_the_runway_text = "On the runway";
// What to press first with a model on the ground, the start of the first flight's advice.
inline constexpr const char* first_keys_text = "s: full throttle, then 2 nine times: up elevator";

// The state of the flight: stopped, paused or crashed, in that order, else empty.
std::string flight_status_text(bool crashed, bool paused, bool stopped);

// The state of the flight as the bar shows it: flight_status_text, else whether the model is
// off the ground, since the altitude text reads 0 for a while after it has left it.
std::string flight_status_text(bool crashed, bool paused, bool stopped, bool airborne);

// What to press first while the model sits on the ground and flies, else empty.
std::string first_keys_status_text(bool crashed, bool paused, bool stopped, bool airborne);

// The name the bar shows for a plane file: the last part of its path (the whole path is the
// label's tooltip).
std::string plane_file_name(const std::string& path);

// "Each frame takes N ms: lower moves_per_frame" when the latest tick, in whole milliseconds,
// took longer than the period; empty while no timer runs (period 0).
std::string slow_tick_text(std::int32_t period_ms, std::int64_t tick_micros);

// What the bar says of the ticks: the slow tick's text, and until a tick has said it, for a
// moves_per_frame above most_recorded_steps (a tick of a quarter of an hour or more), "Each frame
// flies N flight steps, which takes minutes: lower moves_per_frame", so that the first tick's
// black window is explained while it runs. Empty while no timer runs.
std::string tick_status_text(std::int32_t period_ms, std::int64_t tick_micros, std::int32_t moves_per_frame);

// The plane in use after a load of shown_name: that name, or the built-in trainer when the file
// could not be opened and the user chose the default aircraft. Meant to be called right after
// the load, which leaves the reason of a failed open behind.
std::string plane_in_use_text(const std::string& shown_name);

// The recorder's note once a flight has flown the most a recording holds (most_recorded_steps).
inline constexpr const char* recording_limit_note =
    "the flight went past the 1073741824 flight steps a recording holds, and its recording ended";

// The recorder's note when a single tick flies more than that, so that its recording ended with
// the start-up: "a tick of N flight steps is more than the 1073741824 a recording holds".
std::string tick_beyond_recording_note(std::int32_t moves_per_frame);

// The key that takes over from a replay: the key commands give the space bar no meaning.
inline constexpr unsigned int take_over_key = ' ';

// The keys that trim the joystick in use, letters that no key command has: the aileron to the
// left and to the right, the elevator up (as 2 climbs) and down.
inline constexpr char aileron_trim_left_key = 'k';
inline constexpr char aileron_trim_right_key = 'l';
inline constexpr char elevator_trim_up_key = 'u';
inline constexpr char elevator_trim_down_key = 'n';
// The key that mutes the sound and lets it be heard again, while the sound is on.
inline constexpr char mute_key = 'm';
// A trim key's step, in thousandths of the control's half travel: at the joystick's usual range
// of 80 units (40 a half) the smallest step that moves the model's control by a unit each press.
inline constexpr int trim_step_thousandths = 30;

// What the replay does, for the status bar.
enum class ReplayShown {
    none,        // no replay: the recorder's note, if any
    replaying,   // the recording's controls fly the model
    taken_over,  // the pilot took over
    ended,       // the recording ended and the pilot flies on
    differs,     // a checkpoint differed at difference_tick, and the replay stopped there
};

// "Replaying NAME: Space takes over", "You fly on from the replay", "The replay ended: you fly
// on", "The replay differs from the recording at tick N"; with no replay the recorder's note
// (why the run is not recorded), else empty.
std::string replay_status_text(ReplayShown shown, const std::string& name, std::uint32_t difference_tick,
                               const std::string& recorder_note);

// The air the model flies in, while it is not still: "Wind 5 from 270°" while a wind or gusts
// blow, with ", gusts 2" while gusts do and ", thermals 3" while thermals stand, or "Thermals 3"
// alone; empty in still air. The bearing is taken into 0 to 360 degrees.
std::string air_status_text(double wind_speed, double wind_from, double gusts, std::int32_t thermals);

// What flies the model: the keyboard while the joystick is off; the name of the device in use
// while it is on; the keyboard with a note when it is on but no device is plugged in
// (device_name null), as the keys then fly.
std::string controls_in_use_text(bool joystick_on, const std::string* device_name);

// What the devices say of the device in use: "Failsafe: NAME went, throttle closed and surfaces
// centred" while its failsafe holds; "Close the throttle to fly: it reads N %" while the throttle
// safety holds it; "The throttle reads N % open: set the joystick up in Controls > Joystick
// set-up" for a device without a set-up whose throttle read open; else empty.
std::string throttle_failsafe_text(bool failsafe, const std::string& device_name);
std::string throttle_held_text(std::int32_t throttle_percent);
std::string throttle_open_without_set_up_text(std::int32_t throttle_percent);

// A device plugged in while the program runs: "Joystick NAME plugged in: flying with it" when it
// flies, else "Joystick NAME plugged in: choose it in Controls > Joystick set-up".
std::string plugged_in_text(const std::string& device_name, bool flying);

// A trim moved from the keyboard: "Aileron trim +0.03", the trim in force as a share of the
// control's half travel, in hundredths or, where it has them, thousandths.
std::string trim_text(const char* control, std::int32_t trim_thousandths);
inline constexpr const char* trim_without_joystick_text = "Trims act on a joystick's set-up, and no joystick is in use";
// The controls file that keeps the trims could not be written.
std::string trims_not_saved_text(const std::string& reason);
// While the low-rate switch is held.
inline constexpr const char* low_rates_text = "Low rates";

}  // namespace avilo
