#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace avilo::platform {

// The text rule that the settings file's reader and the controls file's reader share; both
// compare names with same_ignoring_ascii_case.

// The text without the blanks (is_blank) at either end.
std::string_view ini_trimmed(std::string_view text);

// A whole decimal number from low to high, an optional sign included, and nothing else.
bool ini_integer(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value);

// A switch in any case: yes, true, on or 1, and no, false, off or 0.
bool ini_flag(std::string_view text, bool& value);

// One key and the value to write for it.
struct IniValue {
    std::string_view key;
    std::string value;
};

// The text of an initialisation file with each of values set in the first section named section,
// as the profile reader finds keys (names without regard to case, the first section of the name
// and the first key of the name in it): a key's first line there becomes "key=value", a key it
// lacks is added after the section's last key, and a missing section is added at the end. Every
// other line, comments, blank lines, unknown keys and other sections, stays byte for byte, and
// new lines end as the text's first line does ("\r\n" or "\n").
std::string ini_with_values(std::string_view text, std::string_view section, std::span<const IniValue> values);

}  // namespace avilo::platform
