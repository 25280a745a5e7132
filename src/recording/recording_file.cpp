/*
 * Loads a recording from disk by passing its lines one at a time to a RecordingParser, then lets
 * the parser's finish judge the whole. What goes wrong is told apart as a failed open, another
 * kind of file, a read error, an empty file or a refused line.
 */
#include "recording/recording_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/regular_file.h"
#include "recording/text_lines.h"

namespace avilo {
namespace {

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
    std::optional<RecordingError> refused;
    bool first = true;
    bool not_recording = false;
    const TextLinesEnd end = read_text_lines(fileno(file), [&](std::string_view line, bool whole) {
        // Judged before the parser sees the line, so that a file of another kind gets a plain
        // answer without a line number.
        if (first && !starts_recording(line)) {
            not_recording = true;
            return false;
        }
        first = false;
        refused = parser.take_line(line, whole);
        return !refused;
    });
    std::fclose(file);
    if (not_recording) {
        error = "not a recorded flight";
        return false;
    }
    // A read error outranks what the parser said of the lines so far.
    if (end.read_errno != 0) {
        error = std::error_code(EIO, std::generic_category()).message();
        return false;
    }
    if (!refused) {
        if (first) {
            error = "the file is empty";
            return false;
        }
        refused = parser.finish();
    }
    if (refused) {
        error = line_error(*refused);
        return false;
    }
    return true;
}

}  // namespace avilo
