#pragma once

namespace avilo {

// What a typed character asks of the window, beside what it does to the flight. The key command
// only says so: the window acts on it once the command has returned, and a replay or the tool,
// which have no window to minimise, let it go.
enum class WindowRequest { none, minimise };

// A character typed into the main window: Escape asks for the window to be minimised, then every
// character, lower-cased, goes to key_command.
WindowRequest on_char(unsigned int character_code);

// Runs the command of one character; characters without a command are ignored.
void key_command(char ch);

}  // namespace avilo
