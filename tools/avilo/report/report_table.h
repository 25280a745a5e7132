#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/flight_report.h"

namespace avilo::tool {

// How fast the simulation runs, as the settings file's frame_period_ms and moves_per_frame set it.
struct Timing {
    std::uint32_t period_ms = 30;
    std::uint32_t moves = 1;
    double steps_per_second() const;
};

struct ReportColumn {
    std::string name;  // the plane file as given, or the built-in trainer
    FlightFigures figures;
};

// The report as a table, a row per figure and a column per aircraft, with its line ends: lined
// up in columns for a terminal, or as CSV. Speeds are in speed-text units (speed x 100),
// vertical speeds in altitude-text units (height x 5) a second.
std::string report_table(const std::vector<ReportColumn>& columns, const Timing& timing, bool csv);

}  // namespace avilo::tool
