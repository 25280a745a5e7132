/*
 * Reads the words after plot into a PlotOptions: the readers fill in its fields, then
 * parse_plot_options checks the output name's ending and the count of moves.
 */
#include "plot/plot_command.h"

namespace avilo::tool {

std::vector<OptionReader> plot_options(PlotOptions& options) {
    std::vector<OptionReader> readers;
    add_flight_options(readers, options.flight);
    readers.push_back(size_option("--size", options.width, options.height));
    readers.push_back(text_option("--out", options.out_file));
    readers.push_back(positive_count_option("--period", options.period_ms, &options.period_given));
    readers.push_back(text_option("--compare", options.compare_file, &options.has_compare_file));
    return readers;
}

std::optional<std::string> parse_plot_options(std::span<const std::string_view> words, PlotOptions& options) {
    if (auto reason = read_options(words, "plot", plot_options(options))) {
        return reason;
    }
    const std::string_view out = options.out_file;
    // An empty name ends in neither suffix, so it is refused here too. The match is
    // case-sensitive: flight.svg passes and flight.SVG does not.
    if (!out.ends_with(".svg") && !out.ends_with(".png")) {
        return "plot needs --out FILE.svg or --out FILE.png";
    }
    // A step's time is the period shared out among the steps of a tick.
    if (options.flight.moves == 0) {
        return "plot needs --moves of 1 or more";
    }
    return std::nullopt;
}

}  // namespace avilo::tool
