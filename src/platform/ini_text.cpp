/*
 * Parses single settings from text and rewrites initialisation text with new values. The parsers
 * set their output only when they return true. The rewrite splits the text into lines that keep
 * their ends, replaces the keys it finds in one pass, then joins the lines and puts in whatever
 * was not found.
 */
#include "platform/ini_text.h"

#include <charconv>
#include <cstddef>
#include <vector>

#include "base/ascii_case.h"
#include "base/is_blank.h"

namespace avilo::platform {

std::string_view ini_trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool ini_integer(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value) {
    // from_chars takes a minus but no plus, so the plus is dropped here; without the inner check
    // "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    // The longest 32-bit number, -2147483648, has 11 characters, so only padded numbers can meet
    // this limit while in range: 0000000000005, with 13, is refused.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The parse must reach the text's end, so "12x" fails, and the range is checked in 64 bits
    // before the cast narrows the number.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

bool ini_flag(std::string_view text, bool& value) {
    for (const char* on : {"yes", "true", "on", "1"}) {
        if (same_ignoring_ascii_case(text, on)) {
            value = true;
            return true;
        }
    }
    for (const char* off : {"no", "false", "off", "0"}) {
        if (same_ignoring_ascii_case(text, off)) {
            value = false;
            return true;
        }
    }
    return false;
}

std::string ini_with_values(std::string_view text, std::string_view section, std::span<const IniValue> values) {
    // The lines with their ends; the last one may have none.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, next - at));
        at = next;
    }
    const std::string_view first_end = lines.empty() ? std::string_view() : lines.front();
    const std::string line_end = first_end.size() >= 2 && first_end.ends_with("\r\n") ? "\r\n" : "\n";
    const auto key_line = [](const IniValue& value) { return std::string(value.key) + "=" + value.value; };
    // The line's end as it was, or a new one for a last line that had none.
    const auto end_of = [&line_end](std::string_view line) {
        if (line.ends_with("\r\n")) {
            return std::string("\r\n");
        }
        return line.ends_with('\n') ? std::string("\n") : line_end;
    };

    // Marks the values that have replaced a line; the rest are added as new lines.
    std::vector<bool> written(values.size(), false);
    std::vector<std::string> out(lines.begin(), lines.end());
    bool in_section = false;
    bool section_seen = false;
    std::size_t insert_after = 0;  // the section's header or its last key, while the section lasts
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = ini_trimmed(lines[i].ends_with('\n') ? lines[i].substr(0, lines[i].size() - 1) : lines[i]);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (in_section) {
                break;  // a later section of the same name is never read
            }
            std::string_view name = line.substr(1);
            // Without a closing bracket find gives npos, and the rest of the line is the name.
            name = name.substr(0, name.find(']'));
            in_section = same_ignoring_ascii_case(ini_trimmed(name), section);
            if (in_section) {
                section_seen = true;
                insert_after = i;
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_section || equals == std::string_view::npos) {
            continue;
        }
        // Unknown keys move this too, so new keys go after the last key line but before comments
        // or blank lines that close the section.
        insert_after = i;
        const std::string_view key = ini_trimmed(line.substr(0, equals));
        for (std::size_t v = 0; v < values.size(); ++v) {
            if (!written[v] && same_ignoring_ascii_case(key, values[v].key)) {
                // The whole line is rebuilt, so indentation and blanks around the equals sign go:
                // "  a = 1" set to 2 becomes "a=2".
                out[i] = key_line(values[v]) + end_of(lines[i]);
                written[v] = true;
                break;
            }
        }
    }

    std::string added;
    for (std::size_t v = 0; v < values.size(); ++v) {
        if (!written[v]) {
            added += key_line(values[v]) + line_end;
        }
    }
    std::string result;
    if (!section_seen) {
        for (const std::string& line : out) {
            result += line;
        }
        if (!result.empty() && !result.ends_with('\n')) {
            result += line_end;
        }
        // An empty line sets the new section apart; empty text gets none and starts with the
        // header.
        if (!result.empty()) {
            result += line_end;
        }
        return result + "[" + std::string(section) + "]" + line_end + added;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        result += out[i];
        if (i == insert_after && !added.empty()) {
            // The insertion line may be the text's last and have no end; without one the first new
            // key would run on from it.
            if (!result.ends_with('\n')) {
                result += line_end;
            }
            result += added;
        }
    }
    return result;
}

}  // namespace avilo::platform
