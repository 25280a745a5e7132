#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/option_reader.h"
#include "world/flight_settings.h"

namespace avilo::tool {

// The options of every command that flies a flight of its own: the aircraft, the ticks and
// the input. Defaults are those of a run without the option.
struct FlightOptions {
    std::string plane_file;         // the plane file to read; empty with has_plane_file false
    bool has_plane_file = false;    // without it the built-in aircraft flies
    std::uint32_t ticks = 100;      // frame ticks to run
    bool ticks_given = false;       // --ticks was given
    std::uint32_t moves = 1;        // flight steps per tick
    bool moves_given = false;       // --moves was given
    std::string input_file;         // the input script or flight recording, empty for none
    std::string controls_file;      // the controls file the script's devices are read with
    bool has_controls_file = false; // without it they read as without a controls file
    std::string settings_file;      // the settings file the flight is flown with
    bool has_settings_file = false; // without it every setting is at its default, the air still
    FlightSettings settings{};      // the settings file's, once read_settings_option has read it
};

// --plane, --ticks, --moves, --input, --controls and --settings, read into options.
void add_flight_options(std::vector<OptionReader>& readers, FlightOptions& options);

}  // namespace avilo::tool
