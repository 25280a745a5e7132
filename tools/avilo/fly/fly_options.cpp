/*
 * Turns the words after "fly" into a FlyOptions and refuses those that cannot work together. The
 * table of readers writes straight into the options, and the checks that need the finished values
 * come after all words are read.
 */
#include <cstdint>

#include "fly/fly_command.h"
#include "recording/flight_record.h"
#include "tasks/task_name.h"

namespace avilo::tool {

// The readers are given references into options and fill them only when they are run, so options
// must outlive the returned vector.
std::vector<OptionReader> fly_options(FlyOptions& options) {
    std::vector<OptionReader> readers;
    add_flight_options(readers, options.flight);
    readers.push_back(choice_option("--every", "step", "tick", options.row_every_step));
    readers.push_back(flag_option("--scene", options.scene));
    readers.push_back(text_option("--record", options.record_file));
    readers.push_back(text_option("--task", options.task_name, &options.task_given));
    return readers;
}

// Without --record there is nothing to refuse, whatever the ticks and moves.
std::optional<std::string> record_pace_fault(const FlyOptions& options) {
    const FlightOptions& flight = options.flight;
    // This check has to come first: the next one casts moves to a signed 32-bit number, and
    // 2147483648 would not fit it.
    if (!options.record_file.empty() && flight.moves > 2147483647u) {
        return "--record needs --moves of at most 2147483647, as moves_per_frame";
    }
    // Compares the ticks with the most that this many moves a tick allow, so a larger --moves
    // leaves room for fewer ticks.
    if (!options.record_file.empty() && flight.ticks > most_ticks_at(static_cast<std::int32_t>(flight.moves))) {
        return "--record needs --ticks times --moves of at most " + std::to_string(most_recorded_steps) +
               ", the flight steps a recording may fly";
    }
    return std::nullopt;
}

// Returns the first reason found, and options may by then hold the values of the words already
// read.
std::optional<std::string> parse_fly_options(std::span<const std::string_view> words, FlyOptions& options) {
    if (auto reason = read_options(words, "fly", fly_options(options))) {
        return reason;
    }
    // The name is checked here so that run_fly_command can dereference task_from_name's result
    // without testing it again.
    if (!task_from_name(options.task_name)) {
        return "unknown task '" + options.task_name + "' for --task (tasks: " + task_names() + ")";
    }
    // This judges the values from the command line; run_fly_command asks again once the settings
    // file is read, as that may change the moves.
    return record_pace_fault(options);
}

}  // namespace avilo::tool
