/*
 * Ties each flight option to the fields it fills in the caller's FlightOptions, which must stay in
 * place until the readers have run.
 */
#include "run/flight_options.h"

namespace avilo::tool {

void add_flight_options(std::vector<OptionReader>& readers, FlightOptions& options) {
    readers.push_back(text_option("--plane", options.plane_file, &options.has_plane_file));
    readers.push_back(count_option("--ticks", options.ticks, &options.ticks_given));
    // read_settings_option takes the settings file's moves_per_frame only while moves_given is
    // false, so --moves 2 wins over a file that says 5.
    readers.push_back(count_option("--moves", options.moves, &options.moves_given));
    readers.push_back(text_option("--input", options.input_file));
    readers.push_back(text_option("--controls", options.controls_file, &options.has_controls_file));
    readers.push_back(text_option("--settings", options.settings_file, &options.has_settings_file));
}

}  // namespace avilo::tool
