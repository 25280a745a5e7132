#include <string>

#include "app/flight_replay.h"
#include "app/frame_clock.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "script/script_file.h"

namespace avilo::tool {

int run_check_command(const Arguments& arguments) {
    Recording recording;
    if (auto status = load_recording(arguments.input_file, recording)) {
        return *status;
    }
    FlightReplay replay(recording);
    replay.install();
    replay.start_up();
    for (std::uint32_t tick = 1; tick <= replay.ticks() && !replay.first_difference(); ++tick) {
        frame_tick(replay.steps_per_tick());
    }
    replay.finish();
    if (auto tick = replay.first_difference()) {
        write_output("The replay differs from the recording at tick " + std::to_string(*tick) + "\n");
        return 3;
    }
    // A recording that its program could not finish is checked as far as it goes.
    write_output(std::to_string(replay.ticks()) + " ticks, all checkpoints match" +
                 (recording.unfinished ? "; the recording stops without its end line, as a program that "
                                         "stopped before its end leaves it\n"
                                       : "\n"));
    return 0;
}

}  // namespace avilo::tool
