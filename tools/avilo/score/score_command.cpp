#include "score/score_command.h"

#include <string>

#include "cli/standard_output.h"
#include "run/headless_run.h"
#include "run/recording_run.h"
#include "tasks/figure_step.h"
#include "tasks/flight_figures.h"

namespace avilo::tool {
namespace {

// Counts the figures after every step and tick; a replay that differs is refused, so it goes no
// further than its first difference.
struct ScoreFlight : TickFlight {
    const HeadlessRun& run;
    FigureCounter counter;

    bool carry_on() const { return !run.first_difference(); }
    bool observes_steps() const { return true; }
    void after_step(std::uint32_t /*tick*/, std::uint32_t /*step*/) { counter.count_step(figure_step_from_world()); }
    void after_tick(std::uint32_t /*tick*/) { counter.count_tick(); }
};

std::string figures_text(const FlightFigures& figures, bool csv) {
    const std::string time = seconds_text(figures.flight_time_ms);
    const std::string landings = std::to_string(figures.landings);
    const std::string crashes = std::to_string(figures.crashes);
    // A recording of no tick has no step, so no altitude was shown.
    const std::optional<std::int32_t> highest = figures.highest_altitude;
    if (csv) {
        return "flight_time,landings,crashes,highest_altitude\n" + time + "," + landings + "," + crashes + "," +
               (highest ? std::to_string(*highest) : std::string()) + "\n";
    }
    return "flight time: " + time + "\nlandings: " + landings + "\ncrashes: " + crashes +
           "\nhighest altitude: " + (highest ? std::to_string(*highest) : std::string("none")) + "\n";
}

}  // namespace

std::vector<OptionReader> score_options(ScoreOptions& options) { return {flag_option("--csv", options.csv)}; }

std::optional<std::string> parse_score_options(std::span<const std::string_view> words, ScoreOptions& options) {
    std::vector<std::string> files;
    if (auto reason = read_options(words, "score", score_options(options), &files)) {
        return reason;
    }
    if (files.size() != 1) {
        return "score needs exactly one FILE, a flight recording";
    }
    options.recording_file = files.front();
    return std::nullopt;
}

int run_score_command(const ScoreOptions& options) {
    RecordingRun replay(options.recording_file);
    if (auto status = replay.start()) {
        return *status;
    }
    HeadlessRun& run = replay.run();
    ScoreFlight flight{{}, run, {}};
    run.fly(flight);
    run.finish();
    if (auto status = run.difference_status()) {
        return *status;
    }
    write_output(figures_text(flight.counter.figures(replay.recording().header.settings.frame_period_ms), options.csv));
    return 0;
}

}  // namespace avilo::tool
