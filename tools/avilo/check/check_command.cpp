/*
 * Flies a recorded flight again and tells whether it still agrees with the recording's
 * checkpoints. The replay has to start before its run and recording are used, and a status from a
 * failed start is passed straight on. The flight then goes on to its end or its first difference
 * and is finished before the verdict is read. The exit status is 3 for a difference and 0 when
 * none is found.
 */
#include "check/check_command.h"

#include <string>

#include "cli/option_reader.h"
#include "cli/standard_output.h"
#include "run/headless_run.h"
#include "run/recording_run.h"

namespace avilo::tool {
namespace {

// The replay goes no further than its first difference: the rest could not change the answer.
struct CheckFlight : TickFlight {
    const HeadlessRun& run;
    bool carry_on() const { return !run.first_difference(); }
};

}  // namespace

std::optional<std::string> parse_check_options(std::span<const std::string_view> words, CheckOptions& options) {
    return read_one_file(words, "check needs exactly one FILE, a flight recording", options.recording_file);
}

int run_check_command(const CheckOptions& options) {
    RecordingRun replay(options.recording_file);
    if (auto status = replay.start()) {
        return *status;
    }
    HeadlessRun& run = replay.run();
    const Recording& recording = replay.recording();
    CheckFlight flight{{}, run};
    run.fly(flight);
    run.finish();
    if (auto tick = run.first_difference()) {
        write_output(replay_difference_text(*tick) + "\n");
        return 3;
    }
    // A recording that its program could not finish is checked as far as it goes.
    const std::uint32_t compared = run.checkpoints_compared();
    // One checkpoint has its own wording: 100 ticks with 1 compared gives "100 ticks, the 1
    // checkpoint matches", with 5 compared "100 ticks, all 5 checkpoints match".
    std::string result = std::to_string(run.ticks()) + " ticks, " +
                         (compared == 1 ? std::string("the 1 checkpoint matches")
                                        : "all " + std::to_string(compared) + " checkpoints match");
    // The cut line is tested first, so its more exact message wins when both conditions hold.
    if (recording.cut_line != 0) {
        result += "; the recording stops without its end line, in the middle of line " +
                  std::to_string(recording.cut_line) + ", which is left out, as a power cut may leave it";
    } else if (recording.unfinished) {
        result += "; the recording stops without its end line, as a program that stopped before its end leaves it";
    }
    write_output(result + "\n");
    return 0;
}

}  // namespace avilo::tool
