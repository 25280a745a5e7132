#pragma once

#include <string_view>

namespace avilo::platform {

// The text rules that the settings file's reader and the controls file's reader share.

// Spaces, tabs, carriage returns, vertical tabs and form feeds.
bool is_ini_blank(char c);

// The text without the blanks at either end.
std::string_view ini_trimmed(std::string_view text);

// Equal names when only the letters A to Z are folded; no other character changes case.
bool same_ini_name(std::string_view a, std::string_view b);

}  // namespace avilo::platform
