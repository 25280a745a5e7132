#include <string>
#include <vector>

#include "commands.h"
#include "flight_report.h"
#include "report_table.h"
#include "standard_output.h"
#include "start_up.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr const char* built_in_name = "built-in trainer";

}  // namespace

int run_report_command(const Arguments& arguments) {
    std::vector<ReportColumn> columns;
    // Each aircraft goes through the start-up of avilo fly in records of its own, made from the
    // records as they stand before any set-up, as in a program of its own.
    const FlightRecords at_start = world.flight;
    const auto fly_one = [&](bool from_file, const std::string& file) {
        FlightRecords records = at_start;
        const CurrentFlightRecords current(records);
        Arguments one = arguments;
        one.has_plane_file = from_file;
        one.plane_file = file;
        start_up(one);
        columns.push_back(ReportColumn{from_file ? file : built_in_name, fly_test_flights(arguments.moves)});
    };
    if (arguments.with_default) {
        fly_one(false, "");
    }
    for (const std::string& file : arguments.report_files) {
        fly_one(true, file);
    }
    const Timing timing{arguments.period_ms, arguments.moves};
    return write_output(report_table(columns, timing, arguments.csv)) ? 0 : 1;
}

}  // namespace avilo::tool
