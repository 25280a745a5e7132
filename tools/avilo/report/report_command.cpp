#include "report/report_command.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/standard_output.h"
#include "report/flight_report.h"
#include "report/report_table.h"
#include "run/headless_run.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr const char* built_in_name = "built-in trainer";

}  // namespace

int run_report_command(const ReportOptions& options) {
    std::vector<ReportColumn> columns;
    // Each aircraft goes through the start-up of avilo fly in records of its own, made from the
    // records as they stand before any set-up, as in a program of its own.
    const FlightOptions aircraft;  // the plane of each column, as avilo fly takes it
    HeadlessRun run(aircraft);
    run.set_up();
    const FlightRecords at_start = world.flight;
    const auto fly_one = [&](bool from_file, const std::string& file) -> std::optional<int> {
        FlightRecords records = at_start;
        const CurrentFlightRecords current(records);
        if (auto status = run.start(from_file, file)) {
            return status;
        }
        columns.push_back(ReportColumn{from_file ? file : built_in_name, fly_test_flights(options.moves)});
        return std::nullopt;
    };
    if (options.with_default) {
        if (auto status = fly_one(false, "")) {
            return *status;
        }
    }
    for (const std::string& file : options.plane_files) {
        if (auto status = fly_one(true, file)) {
            return *status;
        }
    }
    const Timing timing{options.period_ms, options.moves};
    return write_output(report_table(columns, timing, options.csv)) ? 0 : 1;
}

}  // namespace avilo::tool
