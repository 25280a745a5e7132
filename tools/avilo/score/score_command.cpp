#include "score/score_command.h"

#include <string>

#include "aircraft/aircraft_setup.h"
#include "cli/standard_output.h"
#include "run/headless_run.h"
#include "run/recording_run.h"
#include "tasks/figure_step.h"
#include "tasks/flight_figures.h"
#include "tasks/spot_landing.h"
#include "tasks/task_name.h"

namespace avilo::tool {
namespace {

// Counts the figures after every step and tick; a replay that differs is refused, so it goes no
// further than its first difference.
struct ScoreFlight : TickFlight {
    const HeadlessRun& run;
    FigureCounter counter;
    std::optional<SpotLandingScorer> spot_landing;  // only under that task

    bool carry_on() const { return !run.first_difference(); }
    bool observes_steps() const { return true; }
    void after_step(std::uint32_t /*tick*/, std::uint32_t /*step*/) {
        const FigureStep step = figure_step_from_world();
        counter.count_step(step);
        if (spot_landing) {
            spot_landing->count_step(step);
        }
    }
    void after_tick(std::uint32_t /*tick*/) { counter.count_tick(); }
};

// The task and its score: for free flight none; for a spot landing "68.0 (landed 3.2 from the
// spot)", "0.0 (crashed)" or "no landing" (in CSV the score alone).
struct TaskScore {
    std::string task;
    std::string score;
    std::string reason;
};

std::string figures_text(const FlightFigures& figures, const TaskScore& task, bool csv) {
    const std::string time = seconds_text(figures.flight_time_ms);
    const std::string landings = std::to_string(figures.landings);
    const std::string crashes = std::to_string(figures.crashes);
    // A recording of no tick has no step, so no altitude was shown.
    const std::optional<std::int32_t> highest = figures.highest_altitude;
    if (csv) {
        return "flight_time,landings,crashes,highest_altitude,task,score\n" + time + "," + landings + "," + crashes +
               "," + (highest ? std::to_string(*highest) : std::string()) + "," + task.task + "," + task.score + "\n";
    }
    std::string text = "flight time: " + time + "\nlandings: " + landings + "\ncrashes: " + crashes +
                       "\nhighest altitude: " + (highest ? std::to_string(*highest) : std::string("none")) + "\n";
    if (!task.task.empty()) {
        text += "score: " + task.score + (task.reason == task.score ? "" : " (" + task.reason + ")") + "\n";
    }
    return text;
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
    ScoreFlight flight{{}, run, {}, std::nullopt};
    const std::string& task_word = replay.recording().header.task;
    // The reader takes only a task's name; free flight has none.
    const Task task = task_word.empty() ? Task::free : task_from_name(task_word).value_or(Task::free);
    if (task == Task::spot_landing) {
        // The start-up has set the recording's plane up, so its launch is the one the flight had.
        flight.spot_landing.emplace(spot_from_launch(launch_position()));
    }
    run.fly(flight);
    run.finish();
    if (auto status = run.difference_status()) {
        return *status;
    }
    TaskScore score;
    if (flight.spot_landing) {
        const SpotLandingResult result = flight.spot_landing->result();
        score = TaskScore{std::string(task_name(task)), spot_landing_score_text(result),
                          spot_landing_reason_text(result)};
    }
    write_output(figures_text(flight.counter.figures(replay.recording().header.settings.frame_period_ms), score,
                              options.csv));
    return 0;
}

}  // namespace avilo::tool
