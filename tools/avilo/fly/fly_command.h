#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/flight_options.h"

namespace avilo::tool {

struct FlyOptions {
    FlightOptions flight;
    bool row_every_step = true;  // one CSV row per flight step, else one per tick
    bool scene = false;          // add the projected points to every row
    std::string record_file;     // where the flight's recording goes; empty for none
    std::string task_name = "free";  // the task a script is flown under, as --task names it
    bool task_given = false;         // --task was given
};

// Reads the words after "fly". Returns the one-line reason when they are wrong.
std::optional<std::string> parse_fly_options(std::span<const std::string_view> words, FlyOptions& options);
std::vector<OptionReader> fly_options(FlyOptions& options);
// Why --record cannot hold the flight of these ticks and moves, if it cannot.
std::optional<std::string> record_pace_fault(const FlyOptions& options);

// Returns the tool's exit status.
int run_fly_command(const FlyOptions& options);

}  // namespace avilo::tool
