#include "fly/fly_command.h"

#include <cstdio>
#include <string>

#include "cli/standard_output.h"
#include "fly/csv_row.h"
#include "run/headless_run.h"
#include "run/record_option.h"
#include "tasks/task_name.h"
#include "run/settings_option.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

constexpr std::size_t output_chunk = 1 << 16;  // bytes of CSV gathered before each write

// The rows of the flight, one after every step or one after every tick. Once the output is lost
// the flight stops: its rows can no longer go anywhere, and main's output check says why.
struct CsvFlight : TickFlight {
    bool row_every_step;
    CsvColumns columns;
    std::string out = csv_header(columns);
    bool written = true;

    bool carry_on() const { return written; }
    bool observes_steps() const { return row_every_step; }
    void after_step(std::uint32_t tick, std::uint32_t step) { append_csv_row(out, tick, step, columns); }
    void after_tick(std::uint32_t tick) {
        if (!row_every_step) {
            append_csv_row(out, tick, 0, columns);
        }
        if (out.size() >= output_chunk) {
            write_out();
        }
    }
    void write_out() {
        written = write_output(out);
        out.clear();
    }
};

// Whether the flight flies in air that is not still somewhere: the air it starts in, or one a
// replayed recording changes to. Only then has the CSV the air's columns.
bool air_moves(const HeadlessRun& run) {
    if (!air_is_still(flight_settings.air)) {
        return true;
    }
    if (run.replays()) {
        for (const FlightRecord& record : run.recording().records) {
            if (record.kind == RecordKind::air && !air_is_still(record.air)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int run_fly_command(const FlyOptions& given) {
    FlyOptions options = given;
    if (auto status = read_settings_option(options.flight)) {
        return *status;
    }
    // The settings file's moves_per_frame may stand in for --moves.
    if (auto reason = record_pace_fault(options)) {
        std::fprintf(stderr, "avilo: %s: %s\n", options.flight.settings_file.c_str(), reason->c_str());
        return 2;
    }
    HeadlessRun run(options.flight);
    if (auto status = run.read_input()) {
        return *status;
    }
    if (run.replays() && options.task_given) {
        std::fprintf(stderr, "avilo: %s: a flight recording flies under the task its header names, so --task does not go with it\n",
                     options.flight.input_file.c_str());
        return 2;
    }
    if (auto status = run.set_up()) {
        return *status;
    }
    RecordOption record(options.record_file);
    if (auto status = run.start()) {
        return *status;
    }
    RecordingHeader header = run.replays() ? run.recording().header : flight_header(options.flight);
    if (!run.replays() && *task_from_name(options.task_name) != Task::free) {
        header.task = options.task_name;
    }
    record.started(header);
    CsvFlight flight{{}, options.row_every_step, CsvColumns{options.scene, air_moves(run)}};
    run.fly(flight);
    if (flight.written) {
        flight.write_out();
    }
    if (!flight.written) {
        return 1;
    }
    run.finish();
    if (auto status = record.finish()) {
        return *status;
    }
    return run.difference_status().value_or(0);
}

}  // namespace avilo::tool
