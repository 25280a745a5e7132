#include "recording/recording_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/regular_file.h"

namespace avilo {
namespace {

constexpr std::size_t read_size = 1 << 16;

std::string line_error(const RecordingError& error) {
    return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace

bool read_recording_file(const std::string& path, Recording& recording, std::string& error) {
    recording = Recording{};
    int open_error = 0;
    std::FILE* file = platform::open_regular_file(path.c_str(), open_error);
    if (file == nullptr) {
        error = platform::open_error_text(open_error);
        return false;
    }
    RecordingParser parser(recording);
    std::vector<char> buffer(read_size);
    std::string line;
    std::optional<RecordingError> refused;
    bool first = true;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
        std::string_view rest(buffer.data(), count);
        while (!rest.empty() && !refused) {
            const std::size_t end = rest.find('\n');
            const std::size_t room = max_recording_line_bytes + 1 - line.size();
            const bool whole = end != std::string_view::npos && end <= room;
            line.append(rest.substr(0, whole ? end : std::min(rest.size(), room)));
            if (!whole && line.size() <= max_recording_line_bytes) {
                break;  // the line goes on in the next read
            }
            if (first && !starts_recording(line)) {
                error = "not a recorded flight";
                std::fclose(file);
                return false;
            }
            first = false;
            refused = parser.take_line(line);
            line.clear();
            rest.remove_prefix(whole ? end + 1 : rest.size());
        }
        if (refused || count < buffer.size()) {
            break;
        }
    }
    const bool read_failed = std::ferror(file) != 0;
    std::fclose(file);
    if (read_failed) {
        error = std::error_code(EIO, std::generic_category()).message();
        return false;
    }
    const bool last_line_whole = line.empty();
    if (!refused && !line.empty()) {
        if (first && !starts_recording(line)) {
            error = "not a recorded flight";
            return false;
        }
        first = false;
        refused = parser.take_line(line);
    }
    if (!refused) {
        if (first) {
            error = "the file is empty";
            return false;
        }
        refused = parser.finish(last_line_whole);
    }
    if (refused) {
        error = line_error(*refused);
        return false;
    }
    return true;
}

}  // namespace avilo
