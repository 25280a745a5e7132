#include "script/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "recording/recording_words.h"
#include "recording/text_lines.h"

namespace avilo::tool {
namespace {

// Takes the lines of a script or a recording: the first line says which.
class InputParser {
public:
    explicit InputParser(FlightInput& input) : input_(input) {}

    std::optional<ScriptError> take_line(std::string_view line) {
        if (!script_ && !recording_) {
            input_.is_recording = starts_recording(line);
            if (input_.is_recording) {
                recording_.emplace(input_.recording);
            } else {
                script_.emplace(input_.script);
            }
        }
        return script_ ? script_->take_line(line) : as_script_error(recording_->take_line(line));
    }

    std::optional<ScriptError> finish(bool last_line_whole) {
        if (!script_ && !recording_) {
            script_.emplace(input_.script);  // an empty file is an empty script
        }
        return script_ ? script_->finish() : as_script_error(recording_->finish(last_line_whole));
    }

private:
    static std::optional<ScriptError> as_script_error(std::optional<RecordingError> error) {
        if (!error) {
            return std::nullopt;
        }
        return ScriptError{error->line, std::move(error->reason)};
    }

    FlightInput& input_;
    std::optional<ScriptParser> script_;
    std::optional<RecordingParser> recording_;
};

// Reads the file named by path; what is a message names it with the kind of file it should be.
std::optional<int> read_input(const std::string& path, const char* kind, FlightInput& input) {
    input = FlightInput{};
    // Any kind of file will do, a pipe or a device too, as a script is read as a stream.
    const char* name = path.c_str();
    const int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        std::fprintf(stderr, "avilo: cannot open %s '%s': %s\n", kind, name, std::strerror(errno));
        return 1;
    }
    InputParser parser(input);
    std::optional<ScriptError> error;
    const TextLinesEnd end = read_text_lines(file, [&](std::string_view line) {
        error = parser.take_line(line);
        return !error;
    });
    close(file);
    if (end.read_errno != 0) {
        std::fprintf(stderr, "avilo: cannot read %s '%s': %s\n", kind, name, std::strerror(end.read_errno));
        return 1;
    }
    if (!end.stopped) {
        error = parser.finish(end.last_line_whole);
    }
    if (error) {
        std::fprintf(stderr, "avilo: %s:%d: %s\n", name, error->line, error->reason.c_str());
        return 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> load_flight_input(const FlightOptions& options, FlightInput& input) {
    input = FlightInput{};
    if (options.input_file.empty()) {
        return std::nullopt;
    }
    return read_input(options.input_file, "input script", input);
}

std::optional<int> load_input_script(const FlightOptions& options, InputScript& script) {
    FlightInput input;
    if (auto status = load_flight_input(options, input)) {
        return status;
    }
    if (input.is_recording) {
        std::fprintf(stderr, "avilo: %s: a flight recording, which avilo fly and avilo check replay\n",
                     options.input_file.c_str());
        return 2;
    }
    script = std::move(input.script);
    return std::nullopt;
}

std::optional<int> load_recording(const std::string& path, Recording& recording) {
    FlightInput input;
    if (auto status = read_input(path, "recording", input)) {
        return status;
    }
    if (!input.is_recording) {
        std::fprintf(stderr, "avilo: %s:1: not a flight recording: its first line does not start with '%s'\n",
                     path.c_str(), std::string(recording_format_word).c_str());
        return 2;
    }
    recording = std::move(input.recording);
    return std::nullopt;
}

std::optional<int> refuse_options_beside_recording(const FlightOptions& options) {
    const char* option = options.has_plane_file      ? "--plane"
                         : options.ticks_given       ? "--ticks"
                         : options.moves_given       ? "--moves"
                         : options.has_controls_file ? "--controls"
                                                       : nullptr;
    if (option == nullptr) {
        return std::nullopt;
    }
    std::fprintf(stderr, "avilo: %s: a flight recording flies its own plane, settings and ticks, so %s does not go "
                 "with it\n", options.input_file.c_str(), option);
    return 2;
}

}  // namespace avilo::tool
