#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace avilo {

// The most bytes a line of a flight recording or of an input script may hold, without its end.
inline constexpr std::size_t max_text_line_bytes = std::size_t{1} << 20;

// How the reading of a file's lines ended.
struct TextLinesEnd {
    bool stopped = false;  // a line was refused or too long, and nothing after it was read
    int read_errno = 0;    // why a read failed before the end of the file, or 0
};

// Reads an open file a read at a time and hands each line to take_line without its line feed,
// as soon as its end is read, so that neither an endless line nor an endless file is ever held
// whole. A last line without its line feed goes over at the end of the file, with whole false.
// A line longer than max_text_line_bytes goes over as its first max_text_line_bytes + 1 bytes,
// which is all a parser needs to refuse it, and the rest of the file is never read. take_line
// returns false to refuse its line, which stops the reading there. Any file will do, a pipe too.
TextLinesEnd read_text_lines(int file, const std::function<bool(std::string_view line, bool whole)>& take_line);

}  // namespace avilo
