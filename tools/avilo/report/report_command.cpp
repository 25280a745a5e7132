#include "report/report_command.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/standard_output.h"
#include "report/flight_report.h"
#include "report/report_table.h"
#include "run/headless_run.h"
#include "run/settings_option.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr const char* built_in_name = "built-in trainer";

}  // namespace

int run_report_command(const ReportOptions& given) {
    ReportOptions options = given;
    // The plane of each column, as avilo fly takes it, flown with the settings file, if there is one.
    FlightOptions aircraft;
    aircraft.moves = options.moves;
    aircraft.moves_given = options.moves_given;
    aircraft.settings_file = options.settings_file;
    aircraft.has_settings_file = options.has_settings_file;
    if (auto status = read_timed_settings_option(aircraft, options.period_given, options.period_ms)) {
        return *status;
    }
    if (auto status = refuse_moveless(aircraft, "report")) {
        return *status;
    }
    options.moves = aircraft.moves;
    std::vector<ReportColumn> columns;
    // Each aircraft goes through the start-up of avilo fly in records of its own, made from the
    // records as they stand before any set-up, as in a program of its own.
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
