#include "script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace avilo::tool {
namespace {

constexpr std::size_t read_size = 1 << 16;  // bytes asked for by each read

// Hands the file's lines to the parser as they come, so that neither an endless line nor an
// endless file is ever held whole: a line goes over once its end is read or, when it is longer
// than a script line may be, as soon as the parser has enough of it to refuse it. Sets
// read_errno when the file cannot be read.
std::optional<ScriptError> read_lines(int file, ScriptParser& parser, int& read_errno) {
    std::vector<char> buffer(read_size);
    std::string line;
    for (;;) {
        const ssize_t count = read(file, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            read_errno = errno;
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        std::string_view rest(buffer.data(), static_cast<std::size_t>(count));
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::size_t room = max_script_line_bytes + 1 - line.size();
            if (std::min(end, rest.size()) > room) {
                // The parser refuses a line of this length, so the rest of it is never read.
                line.append(rest.substr(0, room));
                return parser.take_line(line);
            }
            if (end == std::string_view::npos) {
                line.append(rest);
                break;
            }
            line.append(rest.substr(0, end));
            if (auto error = parser.take_line(line)) {
                return error;
            }
            line.clear();
            rest.remove_prefix(end + 1);
        }
    }
    if (!line.empty()) {
        if (auto error = parser.take_line(line)) {
            return error;
        }
    }
    return parser.finish();
}

}  // namespace

std::optional<int> load_input_script(const Arguments& arguments, InputScript& script) {
    script = InputScript{};
    if (arguments.input_file.empty()) {
        return std::nullopt;
    }
    // Any kind of file will do, a pipe or a device too, as a script is read as a stream.
    const char* name = arguments.input_file.c_str();
    const int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        std::fprintf(stderr, "avilo: cannot open input script '%s': %s\n", name, std::strerror(errno));
        return 1;
    }
    ScriptParser parser(script);
    int read_errno = 0;
    std::optional<ScriptError> error = read_lines(file, parser, read_errno);
    close(file);
    if (read_errno != 0) {
        std::fprintf(stderr, "avilo: cannot read input script '%s': %s\n", name, std::strerror(read_errno));
        return 1;
    }
    if (error) {
        std::fprintf(stderr, "avilo: %s:%d: %s\n", name, error->line, error->reason.c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace avilo::tool
