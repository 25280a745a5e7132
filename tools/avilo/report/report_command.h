#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_reader.h"

namespace avilo::tool {

struct ReportOptions {
    std::uint32_t moves = 1;              // flight steps per tick
    bool moves_given = false;             // else a --settings file's moves_per_frame
    std::uint32_t period_ms = 30;         // frame period, as the settings file's frame_period_ms
    bool period_given = false;            // else a --settings file's frame_period_ms
    std::string settings_file;            // the settings file the test flights are flown with
    bool has_settings_file = false;       // without it they fly in still air
    std::vector<std::string> plane_files; // in the order given
    bool with_default = false;            // a column for the built-in trainer first
    bool csv = false;                     // the table as CSV
};

// Reads the words after "report". Returns the one-line reason when they are wrong.
std::optional<std::string> parse_report_options(std::span<const std::string_view> words, ReportOptions& options);
std::vector<OptionReader> report_options(ReportOptions& options);

// Returns the tool's exit status.
int run_report_command(const ReportOptions& options);

}  // namespace avilo::tool
