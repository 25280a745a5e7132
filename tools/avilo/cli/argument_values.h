#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace avilo::tool {

inline constexpr int max_picture_side = 8192;  // pixels; larger pictures are refused

// A word of the command line in single quotes, as the messages quote it.
std::string quoted(std::string_view text);

// A whole number from 0 to 4294967295, all of the text.
bool parse_count(std::string_view text, std::uint32_t& out);

// A picture side from 1 to max_picture_side pixels, all of the text.
bool parse_side(std::string_view text, int& out);

// WIDTHxHEIGHT, each a picture side.
bool parse_size(std::string_view text, int& width, int& height);

}  // namespace avilo::tool
