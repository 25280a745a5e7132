#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace avilo::tool {

struct CheckOptions {
    std::string recording_file;  // the flight recording to replay
};

// Reads the words after "check": FILE. Returns the one-line reason when they are wrong.
std::optional<std::string> parse_check_options(std::span<const std::string_view> words, CheckOptions& options);

// Returns the tool's exit status.
int run_check_command(const CheckOptions& options);

}  // namespace avilo::tool
