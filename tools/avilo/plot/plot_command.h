#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/flight_options.h"

namespace avilo::tool {

struct PlotOptions {
    FlightOptions flight;
    int width = 800;               // picture width in pixels
    int height = 600;              // picture height in pixels
    std::string out_file;          // the SVG or PNG to write
    std::uint32_t period_ms = 30;  // frame period, as the settings file's frame_period_ms
    bool period_given = false;     // else a --settings file's frame_period_ms
    std::string compare_file;      // a second plane file flown under the same script
    bool has_compare_file = false;
};

// Reads the words after "plot". Returns the one-line reason when they are wrong.
std::optional<std::string> parse_plot_options(std::span<const std::string_view> words, PlotOptions& options);
std::vector<OptionReader> plot_options(PlotOptions& options);

// Returns the tool's exit status.
int run_plot_command(const PlotOptions& options);

}  // namespace avilo::tool
