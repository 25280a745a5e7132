#pragma once

#include <string_view>

namespace avilo {

// The case rules of the program's files and keys: only the letters A to Z change case, so that
// no locale and no byte beyond ASCII changes what a name means.

inline constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal texts when only the letters A to Z are folded.
bool same_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace avilo
