#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aircraft/plane_file.h"
#include "app/flight_replay.h"
#include "cli/commands.h"
#include "plot/flight_recording.h"
#include "plot/plot_drawing.h"
#include "plot/plot_figure.h"
#include "run/flight_records.h"
#include "script/script_file.h"
#include "script/script_player.h"

namespace avilo::tool {
namespace {

int write_figure(const Arguments& arguments, const std::vector<FlightRecording>& flights) {
    std::string error;
    if (!write_plot(plot_figure(flights, arguments.width, arguments.height), arguments.out_file, error)) {
        std::fprintf(stderr, "avilo: cannot write '%s': %s\n", arguments.out_file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

// A recording is plotted as it flew: its own plane, settings, pace and ticks. With --compare the
// other plane flies the recording's keys and joystick readings, as if the pilot had flown the
// same circuit with it; its replay naturally differs from the recording's checkpoints.
int plot_recording(const Arguments& arguments, const Recording& recording) {
    if (auto status = refuse_options_beside_recording(arguments)) {
        return *status;
    }
    const FlightSettings& settings = recording.header.settings;
    if (settings.frame_period_ms <= 0 || settings.moves_per_frame <= 0) {
        std::fprintf(stderr, "avilo: %s: a recording of frame_period_ms %d and moves_per_frame %d has no time to plot "
                     "against\n", arguments.input_file.c_str(), static_cast<int>(settings.frame_period_ms),
                     static_cast<int>(settings.moves_per_frame));
        return 2;
    }
    std::vector<FlightRecording> flights;
    std::optional<std::uint32_t> difference;
    {
        FlightReplay replay(recording);
        replay.install();
        replay.start_up();
        const std::string name = recording.header.plane.from_file ? recording.header.plane_name : "built-in trainer";
        flights.push_back(record_replay(replay, recording, name));
        difference = replay.first_difference();
    }
    if (arguments.has_compare_file) {
        // The other plane's bytes as the reader reads them; a file that cannot be opened ends the
        // tool as for a script.
        reset_flight_records();
        read_plane_file(arguments.compare_file.c_str());
        Recording other = recording;
        other.header.plane = plane_file_bytes;
        other.header.plane_name = arguments.compare_file;
        FlightReplay replay(other);
        replay.install();
        replay.start_up();
        flights.push_back(record_replay(replay, other, arguments.compare_file));
    }
    if (const int status = write_figure(arguments, flights); status != 0) {
        return status;
    }
    if (difference) {
        std::fprintf(stderr, "avilo: %s: The replay differs from the recording at tick %u\n",
                     arguments.input_file.c_str(), static_cast<unsigned>(*difference));
        return 3;
    }
    return 0;
}

}  // namespace

int run_plot_command(const Arguments& arguments) {
    FlightInput input;
    if (auto status = load_flight_input(arguments, input)) {
        return *status;
    }
    if (input.is_recording) {
        return plot_recording(arguments, input.recording);
    }
    ScriptPlayer player;
    if (auto status = player.load(arguments, std::move(input.script))) {
        return *status;
    }
    std::vector<FlightRecording> flights;
    flights.push_back(record_flight(arguments, player, arguments.has_plane_file, arguments.plane_file));
    if (arguments.has_compare_file) {
        // The second flight starts as in a program of its own, under the same script.
        if (auto status = player.restart()) {
            return *status;
        }
        reset_flight_records();
        flights.push_back(record_flight(arguments, player, true, arguments.compare_file));
    }
    return write_figure(arguments, flights);
}

}  // namespace avilo::tool
