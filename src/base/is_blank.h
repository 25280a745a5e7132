#pragma once

namespace avilo {

// The blanks between the words of the program's text files: space, tab, carriage return,
// vertical tab and form feed. A newline ends a line instead.
inline constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace avilo
