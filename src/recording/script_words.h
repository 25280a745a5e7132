#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avilo {

// The words of a line of the avilo tool's input scripts and of flight recordings, which share
// their syntax: words between blanks, '#' starting a comment.

// The words of a line, split at blanks (space, tab, carriage return, vertical tab, form feed).
std::vector<std::string_view> split_words(std::string_view line);

// A word as a message may quote it: in single quotes, printable ASCII kept, every other byte as
// \xHH, cut after 40 bytes with "...".
std::string shown_word(std::string_view word);

// A text as a message may hold it whole, such as a file name: printable ASCII kept, every other
// byte as \xHH.
std::string printable_text(std::string_view text);

// Plain decimal digits with an optional minus sign, the whole word, within [low, high].
bool parse_whole_number(std::string_view word, long long low, long long high, long long& out);

// What is wrong with a line before its words are looked at: a NUL byte, or more than
// max_bytes bytes. Only its first max_bytes + 1 bytes need be given.
std::optional<std::string> line_fault(std::string_view line, std::size_t max_bytes);

}  // namespace avilo
