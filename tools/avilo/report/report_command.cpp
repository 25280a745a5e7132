#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/standard_output.h"
#include "report/flight_report.h"
#include "report/report_table.h"
#include "run/flight_records.h"
#include "run/headless_run.h"

namespace avilo::tool {
namespace {

constexpr const char* built_in_name = "built-in trainer";

}  // namespace

int run_report_command(const Arguments& arguments) {
    std::vector<ReportColumn> columns;
    // Each aircraft goes through the start-up of avilo fly, as in a program of its own.
    HeadlessRun run(arguments);
    run.set_up();
    const auto fly_one = [&](bool from_file, const std::string& file) {
        reset_flight_records();
        run.start(from_file, file);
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
