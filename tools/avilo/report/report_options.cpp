/*
 * Binds the words after "report" to the fields of ReportOptions, then refuses settings that leave
 * no aircraft to fly or no steps to time. The checks run after the words are read, so the caller's
 * options are already filled in when they refuse.
 */
#include "report/report_command.h"

namespace avilo::tool {

std::vector<OptionReader> report_options(ReportOptions& options) {
    // The given flags let the command tell a typed value from a default.
    return {count_option("--moves", options.moves, &options.moves_given),
            positive_count_option("--period", options.period_ms, &options.period_given),
            text_option("--settings", options.settings_file, &options.has_settings_file),
            flag_option("--with-default", options.with_default), flag_option("--csv", options.csv)};
}

std::optional<std::string> parse_report_options(std::span<const std::string_view> words, ReportOptions& options) {
    if (auto reason = read_options(words, "report", report_options(options), &options.plane_files)) {
        return reason;
    }
    if (options.plane_files.empty() && !options.with_default) {
        return "report needs a FILE or --with-default";
    }
    // A step's time is the period shared out among the steps of a tick.
    if (options.moves == 0) {
        return "report needs --moves of 1 or more";
    }
    return std::nullopt;
}

}  // namespace avilo::tool
