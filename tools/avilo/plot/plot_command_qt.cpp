#include "plot/plot_command.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/plane_file.h"
#include "plot/flight_samples.h"
#include "plot/plot_drawing.h"
#include "plot/plot_figure.h"
#include "run/headless_run.h"
#include "run/plane_question.h"
#include "run/settings_option.h"
#include "world/world.h"

namespace avilo::tool {
namespace {

int write_figure(const PlotOptions& options, const std::vector<FlightSamples>& flights) {
    std::string error;
    if (!write_plot(plot_figure(flights, options.width, options.height), options.out_file, error)) {
        std::fprintf(stderr, "avilo: cannot write '%s': %s\n", options.out_file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

// The settings a recording is plotted at: its pace. A recording whose ticks take no time, or
// have no steps, is refused with status 2.
std::optional<int> refuse_timeless(const PlotOptions& options, const FlightSettings& settings) {
    if (settings.frame_period_ms > 0 && settings.moves_per_frame > 0) {
        return std::nullopt;
    }
    std::fprintf(stderr, "avilo: %s: a recording of frame_period_ms %d and moves_per_frame %d has no time to plot "
                 "against\n", options.flight.input_file.c_str(), static_cast<int>(settings.frame_period_ms),
                 static_cast<int>(settings.moves_per_frame));
    return 2;
}

}  // namespace

// A recording is plotted as it flew: its own plane, settings, pace and ticks. With --compare the
// other plane flies the recording's keys and joystick readings, as if the pilot had flown the
// same circuit with it; its replay naturally differs from the recording's checkpoints.
int run_plot_command(const PlotOptions& given) {
    PlotOptions options = given;
    if (auto status = read_timed_settings_option(options.flight, options.period_given, options.period_ms)) {
        return *status;
    }
    if (auto status = refuse_moveless(options.flight, "plot")) {
        return *status;
    }
    std::vector<FlightSamples> flights;
    std::optional<Recording> replayed;  // the --input recording, once flown
    std::optional<std::uint32_t> difference;
    std::optional<FlightRecords> at_start;  // the records before the first flight's set-up
    {
        HeadlessRun run(options.flight);
        if (auto status = run.read_input()) {
            return *status;
        }
        std::uint32_t period_ms = options.period_ms;
        if (run.replays()) {
            const RecordingHeader& header = run.recording().header;
            if (auto status = refuse_timeless(options, header.settings)) {
                return *status;
            }
            period_ms = static_cast<std::uint32_t>(header.settings.frame_period_ms);
        }
        if (auto status = run.set_up()) {
            return *status;
        }
        at_start = world.flight;
        if (auto status = run.start()) {
            return *status;
        }
        const bool from_file = run.replays() ? run.recording().header.plane.from_file : options.flight.has_plane_file;
        const std::string& file = run.replays() ? run.recording().header.plane_name : options.flight.plane_file;
        flights.push_back(sample_flight(run, period_ms, from_file ? file : "built-in trainer"));
        run.finish();
        difference = run.first_difference();
        if (run.replays()) {
            replayed = run.recording();
        } else if (options.has_compare_file) {
            // The second flight starts as in a program of its own, under the same script: in records
            // of its own, made from those before the first flight's set-up.
            if (auto status = run.restart()) {
                return *status;
            }
            FlightRecords second = *at_start;
            const CurrentFlightRecords current(second);
            if (auto status = run.start(true, options.compare_file)) {
                return *status;
            }
            flights.push_back(sample_flight(run, period_ms, options.compare_file));
        }
    }
    if (replayed && options.has_compare_file) {
        // The other plane flies in records of its own, from those before the recording's plane.
        // Its bytes are read as the reader reads them. No question box is installed here, so the
        // reader's question answers Yes and a file that cannot be opened flies the built-in trainer.
        FlightRecords other_records = *at_start;
        const CurrentFlightRecords current(other_records);
        if (!read_plane_file(options.compare_file.c_str())) {
            return plane_file_status;
        }
        Recording& other = *replayed;
        other.header.plane = plane_file_bytes;
        other.header.plane_name = options.compare_file;
        HeadlessRun compared(other, options.compare_file);
        compared.set_up();
        if (auto status = compared.start()) {
            return *status;
        }
        flights.push_back(sample_flight(compared, static_cast<std::uint32_t>(other.header.settings.frame_period_ms),
                                        options.compare_file));
        compared.finish();
    }
    if (const int status = write_figure(options, flights); status != 0) {
        return status;
    }
    return difference ? replay_differs(options.flight.input_file, *difference) : 0;
}

}  // namespace avilo::tool
