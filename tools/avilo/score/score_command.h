#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_reader.h"

namespace avilo::tool {

struct ScoreOptions {
    std::string recording_file;  // the flight recording to replay
    bool csv = false;            // one header line and one line of values
};

// Reads the words after "score": [--csv] RECORDING. Returns the one-line reason when they are wrong.
std::optional<std::string> parse_score_options(std::span<const std::string_view> words, ScoreOptions& options);
std::vector<OptionReader> score_options(ScoreOptions& options);

// Replays the recording, as avilo check does, and prints the figures of its flight. Returns the
// tool's exit status.
int run_score_command(const ScoreOptions& options);

}  // namespace avilo::tool
