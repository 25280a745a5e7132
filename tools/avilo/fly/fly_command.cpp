#include "fly/fly_command.h"

#include <string>

#include "cli/standard_output.h"
#include "fly/csv_row.h"
#include "run/headless_run.h"
#include "run/record_option.h"

namespace avilo::tool {
namespace {

constexpr std::size_t output_chunk = 1 << 16;  // bytes of CSV gathered before each write

// The rows of the flight, one after every step or one after every tick. Once the output is lost
// the flight stops: its rows can no longer go anywhere, and main's output check says why.
struct CsvFlight : TickFlight {
    bool row_every_step;
    bool scene;
    std::string out = csv_header(scene);
    bool written = true;

    bool carry_on() const { return written; }
    bool observes_steps() const { return row_every_step; }
    void after_step(std::uint32_t tick, std::uint32_t step) { append_csv_row(out, tick, step, scene); }
    void after_tick(std::uint32_t tick) {
        if (!row_every_step) {
            append_csv_row(out, tick, 0, scene);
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

}  // namespace

int run_fly_command(const FlyOptions& options) {
    HeadlessRun run(options.flight);
    if (auto status = run.read_input()) {
        return *status;
    }
    if (auto status = run.set_up()) {
        return *status;
    }
    RecordOption record(options.record_file);
    if (auto status = run.start()) {
        return *status;
    }
    record.started(run.replays() ? run.recording().header : flight_header(options.flight));
    CsvFlight flight{{}, options.row_every_step, options.scene};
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
