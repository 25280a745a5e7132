#pragma once

#include <string_view>

namespace avilo::platform {

// The text rule that the settings file's reader and the controls file's reader share; both
// compare names with same_ignoring_ascii_case.

// The text without the blanks (is_blank) at either end.
std::string_view ini_trimmed(std::string_view text);

}  // namespace avilo::platform
