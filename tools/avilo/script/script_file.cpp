#include "script/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "recording/recording_words.h"
#include "recording/script_words.h"
#include "recording/text_lines.h"

namespace avilo::tool {
namespace {

// Takes the lines of a script or a recording: the first line says which. With recording_only, a
// first line that does not begin a recording is refused at once, so that a stream that is no
// recording is not read to its end, which an endless one never reaches.
class InputParser {
public:
    InputParser(FlightInput& input, bool recording_only) : input_(input), recording_only_(recording_only) {}

    std::optional<ScriptError> take_line(std::string_view line, bool whole) {
        if (!script_ && !recording_) {
            input_.is_recording = starts_recording(line);
            if (!input_.is_recording && recording_only_) {
                if (auto fault = line_fault(line, max_text_line_bytes)) {
                    return ScriptError{1, std::move(*fault)};
                }
                return not_recording();
            }
            if (input_.is_recording) {
                recording_.emplace(input_.recording);
            } else {
                script_.emplace(input_.script);
            }
        }
        return script_ ? script_->take_line(line) : as_script_error(recording_->take_line(line, whole));
    }

    std::optional<ScriptError> finish() {
        if (!script_ && !recording_) {
            if (recording_only_) {
                return not_recording();
            }
            script_.emplace(input_.script);  // an empty file is an empty script
        }
        return script_ ? script_->finish() : as_script_error(recording_->finish());
    }

private:
    static std::optional<ScriptError> as_script_error(std::optional<RecordingError> error) {
        if (!error) {
            return std::nullopt;
        }
        return ScriptError{error->line, std::move(error->reason)};
    }

    static ScriptError not_recording() {
        return ScriptError{1, "not a flight recording: its first line does not start with '" +
                                  std::string(recording_format_word) + "'"};
    }

    FlightInput& input_;
    std::optional<ScriptParser> script_;
    std::optional<RecordingParser> recording_;
    bool recording_only_;
};

// Reads the file named by path; what is a message names it with the kind of file it should be.
std::optional<int> read_input(const std::string& path, const char* kind, bool recording_only, FlightInput& input) {
    input = FlightInput{};
    // Any kind of file will do, a pipe or a device too, as a script is read as a stream.
    const char* name = path.c_str();
    const int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        std::fprintf(stderr, "avilo: cannot open %s '%s': %s\n", kind, name, std::strerror(errno));
        return 1;
    }
    InputParser parser(input, recording_only);
    std::optional<ScriptError> error;
    const TextLinesEnd end = read_text_lines(file, [&](std::string_view line, bool whole) {
        error = parser.take_line(line, whole);
        return !error;
    });
    close(file);
    if (end.read_errno != 0) {
        std::fprintf(stderr, "avilo: cannot read %s '%s': %s\n", kind, name, std::strerror(end.read_errno));
        return 1;
    }
    if (!end.stopped) {
        error = parser.finish();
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
    return read_input(options.input_file, "input script", false, input);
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
    if (auto status = read_input(path, "recording", true, input)) {
        return status;
    }
    recording = std::move(input.recording);
    return std::nullopt;
}

std::optional<int> refuse_options_beside_recording(const FlightOptions& options) {
    const char* option = options.has_plane_file      ? "--plane"
                         : options.ticks_given       ? "--ticks"
                         : options.moves_given       ? "--moves"
                         : options.has_controls_file ? "--controls"
                         : options.has_settings_file ? "--settings"
                                                       : nullptr;
    if (option == nullptr) {
        return std::nullopt;
    }
    std::fprintf(stderr, "avilo: %s: a flight recording flies its own plane, settings and ticks, so %s does not go "
                 "with it\n", options.input_file.c_str(), option);
    return 2;
}

}  // namespace avilo::tool
