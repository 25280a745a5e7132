#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ini_text.h"

namespace avilo {

// The user's own settings file, the first that the settings are looked up in, which the Air
// dialog's Save and the Sound menu write; none without a configuration folder, so that neither
// the system's files nor the shipped one is ever written.
std::string user_settings_path();

// The user's file as it is, or false with the reason: a missing file is an empty one, and one
// that cannot be read is never written over.
bool read_settings_text(const std::string& path, std::string& text, std::string& error);

// Writes the values into the section of the user's settings file, as the Air dialog's Save does:
// every other line stays byte for byte, and the file is replaced atomically. False, with the
// reason in error, when the file cannot be read or replaced; it is then as it was.
bool save_settings_values(const std::string& path, std::string_view section, std::span<const platform::IniValue> values,
                          std::string& error);

}  // namespace avilo
