/*
 * Flies the script once, or twice with a compare file, and draws the flights into one plot. One
 * player serves both flights, so it is restarted in between. A status from loading or restarting
 * ends the command before the plot is written.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "flight_records.h"
#include "flight_recording.h"
#include "plot_drawing.h"
#include "plot_figure.h"
#include "script_player.h"

namespace avilo::tool {

int run_plot_command(const Arguments& arguments) {
    ScriptPlayer player;
    if (auto status = player.load(arguments)) {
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
        // Pushed second, since the order in the vector tells plot_figure which flight is the
        // compared one.
        flights.push_back(record_flight(arguments, player, true, arguments.compare_file));
    }
    std::string error;
    if (!write_plot(plot_figure(flights, arguments.width, arguments.height), arguments.out_file, error)) {
        std::fprintf(stderr, "avilo: cannot write '%s': %s\n", arguments.out_file.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace avilo::tool
