#pragma once

namespace avilo {

// What a typed character asks of the window, beside what it does to the flight. The key command
// only says so: the window acts on it once the command has returned, and a replay or the tool,
// which have no window to minimise, let it go.
enum class WindowRequest { none, minimise, pause };

// The pause key: it asks the window to hold the flight or let it go on, and does nothing to the
// flight itself, so that a recording in which it was typed replays as without it.
inline constexpr char pause_key = 'p';

// The key that centres the elevator. Recordings older than it hold it as a key that did nothing,
// so a recorder records it as the elevator set to 0 instead, and a recording's key records are
// replayed through on_recorded_char, which passes it by: old and new recordings replay exactly.
inline constexpr char centre_elevator_key = '0';

// A character typed into the main window: Escape asks for the window to be minimised and P for
// the pause, then every character, lower-cased, goes to key_command.
WindowRequest on_char(unsigned int character_code);

// Whether a typed character is the elevator's centring key, which is recorded as the control it sets.
bool centres_elevator(unsigned int character_code);

// A key record of a recording, replayed: as on_char, except that the centring key does nothing,
// as it did when such a key record was written.
WindowRequest on_recorded_char(unsigned int character_code);

// Runs the command of one character; characters without a command are ignored.
void key_command(char ch);

}  // namespace avilo
