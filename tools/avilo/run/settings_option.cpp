#include "run/settings_option.h"

#include <cstdio>

#include "game/settings.h"
#include "platform/regular_file.h"
#include "world/world.h"

namespace avilo::tool {

std::optional<int> read_settings_option(FlightOptions& options) {
    if (!options.has_settings_file) {
        return std::nullopt;
    }
    // The settings reader counts a file it cannot open as missing, as the window's start-up must;
    // a file named on the command line that cannot be opened is an error instead.
    int error = 0;
    std::FILE* file = platform::open_regular_file(options.settings_file.c_str(), error);
    if (file == nullptr) {
        std::fprintf(stderr, "avilo: cannot open settings file '%s': %s\n", options.settings_file.c_str(),
                     platform::open_error_text(error));
        return 1;
    }
    std::fclose(file);
    // The reader also stores what it read in the records in force; the flight's own records get
    // it at the start-up, so it reads into records of its own here.
    FlightRecords scratch = world.flight;
    const CurrentFlightRecords current(scratch);
    options.settings = read_settings(options.settings_file).flight;
    if (!options.moves_given) {
        const std::int32_t moves = options.settings.moves_per_frame;
        options.moves = moves < 0 ? 0u : static_cast<std::uint32_t>(moves);
    }
    return std::nullopt;
}

FlightSettings flown_settings(const FlightOptions& options) {
    FlightSettings settings = options.has_settings_file ? options.settings : FlightSettings{};
    settings.moves_per_frame = static_cast<std::int32_t>(options.moves);
    return settings;
}

std::optional<int> read_timed_settings_option(FlightOptions& options, bool period_given, std::uint32_t& period_ms) {
    if (auto status = read_settings_option(options)) {
        return status;
    }
    if (period_given || !options.has_settings_file) {
        return std::nullopt;
    }
    const std::int32_t period = options.settings.frame_period_ms;
    if (period < 1) {
        std::fprintf(stderr, "avilo: %s: frame_period_ms %d runs no clock, so the flight has no time to go by\n",
                     options.settings_file.c_str(), static_cast<int>(period));
        return 2;
    }
    period_ms = static_cast<std::uint32_t>(period);
    return std::nullopt;
}

std::optional<int> refuse_moveless(const FlightOptions& options, const char* command) {
    if (options.moves != 0 || !options.has_settings_file) {
        return std::nullopt;
    }
    std::fprintf(stderr, "avilo: %s: %s needs moves_per_frame of 1 or more, not %d\n", options.settings_file.c_str(),
                 command, static_cast<int>(options.settings.moves_per_frame));
    return 2;
}

}  // namespace avilo::tool
