/*
 * Turns the blocks that read returns into lines, carrying an unfinished one over in a string until
 * a later block ends it. That string is reused, so the view take_line gets is good only during the
 * call.
 */
#include "recording/text_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace avilo {
namespace {

constexpr std::size_t read_size = 1 << 16;  // bytes asked for by each read

}  // namespace

TextLinesEnd read_text_lines(int file, const std::function<bool(std::string_view line, bool whole)>& take_line) {
    TextLinesEnd result;
    std::vector<char> buffer(read_size);
    std::string line;
    for (;;) {
        const ssize_t count = read(file, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            result.read_errno = errno;
            return result;
        }
        if (count == 0) {
            break;
        }
        std::string_view rest(buffer.data(), static_cast<std::size_t>(count));
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            // At least 1, since line holds at most max_text_line_bytes here: with 1048576 bytes
            // carried over, a line feed next still passes, but another byte makes the line too
            // long.
            const std::size_t room = max_text_line_bytes + 1 - line.size();
            if (end >= room) {
                line.append(rest.substr(0, room));
                take_line(line, true);
                result.stopped = true;
                return result;
            }
            line.append(rest.substr(0, end));
            if (end == rest.size()) {
                break;  // the line goes on in the next read
            }
            if (!take_line(line, true)) {
                result.stopped = true;
                return result;
            }
            line.clear();
            rest.remove_prefix(end + 1);
        }
    }
    // After a final line feed line is empty, so no extra line is handed over.
    if (!line.empty() && !take_line(line, false)) {
        result.stopped = true;
    }
    return result;
}

}  // namespace avilo
