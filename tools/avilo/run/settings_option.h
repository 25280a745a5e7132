#pragma once

#include <cstdint>
#include <optional>

#include "run/flight_options.h"

namespace avilo::tool {

// --settings FILE: a settings file read as the window reads its own, its flight keys of the
// section "config" and the air of the section "air"; the plane file it names is not read, since
// --plane says which plane flies. Its moves_per_frame stands in for --moves where that is not
// given (below 0 as 0, as the window runs no steps then). Without --settings it does nothing. A
// file that cannot be opened prints "avilo: cannot open settings file 'FILE': <reason>" and
// returns status 1.
std::optional<int> read_settings_option(FlightOptions& options);

// The settings a flight of these options flies with, as a recording's header holds them: the
// settings file's, or every one at its default without --settings, and moves_per_frame the
// steps of each tick.
FlightSettings flown_settings(const FlightOptions& options);

// read_settings_option for a command whose times go by a frame period: then the period is
// --period where given, else the settings file's frame_period_ms, else the default it holds. A
// file's period below 1 ms, a setting that runs no clock, gives no time to go by: prints why and
// returns status 2.
std::optional<int> read_timed_settings_option(FlightOptions& options, bool period_given, std::uint32_t& period_ms);

// The moves of a command whose times are shared out among the steps of a tick: a settings file's
// moves_per_frame below 1 prints why and returns status 2.
std::optional<int> refuse_moveless(const FlightOptions& options, const char* command);

}  // namespace avilo::tool
