#pragma once

namespace avilo {

// A character typed into the main window: Escape minimises it, then every character, lower-cased,
// goes to key_command.
void on_char(unsigned int character_code);

// Runs the command of one character; characters without a command are ignored.
void key_command(char ch);

}  // namespace avilo
