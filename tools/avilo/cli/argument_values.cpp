/*
 * Turns words of the command line into numbers and quoted text, accepting a number only when it
 * uses up the whole text.
 */
#include "cli/argument_values.h"

#include <charconv>
#include <system_error>

namespace avilo::tool {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool parse_count(std::string_view text, std::uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Leftover text fails, as in "12a", yet out then already holds 12, so callers must not use it
    // after false.
    return !text.empty() && ec == std::errc{} && ptr == end;
}

bool parse_side(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end && out >= 1 && out <= max_picture_side;
}

bool parse_size(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    // A second x fails as leftover text: "800x600x2" leaves "600x2" for the height.
    return x != std::string_view::npos && parse_side(text.substr(0, x), width) && parse_side(text.substr(x + 1), height);
}

}  // namespace avilo::tool
