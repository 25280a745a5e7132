// avilo report of the three sample plane files as a person runs it: the executable started,
// every test flight flown with each file and the table written (to /dev/null). Beside it, the
// test flights of each file alone, in this process, to show where the time goes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "report/flight_report.h"
#include "run/flight_options.h"
#include "run/start_up.h"
#include "world/world.h"

extern char** environ;

namespace avilo::bench {
namespace {

const char* const sample_files[] = {"data/trner486.pla", "data/glider.pla", "data/racer.pla"};

std::string source_path(const char* relative) { return std::string(AVILO_SOURCE_DIR) + "/" + relative; }

// Runs the tool to the end with its standard output on /dev/null; its exit status.
int run_tool(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words) {
        argv.push_back(const_cast<char*>(w.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, AVILO_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_report_command(benchmark::State& state) {
    std::vector<std::string> words{AVILO_TOOL, "report"};
    for (const char* file : sample_files) {
        words.push_back(source_path(file));
    }
    for (auto _ : state) {
        if (run_tool(words) != 0) {
            state.SkipWithError("avilo report failed");
            return;
        }
    }
}
BENCHMARK(BM_report_command)->Name("BM_report_command/files:3")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_test_flights(benchmark::State& state) {
    tool::FlightOptions options;
    options.has_plane_file = true;
    options.plane_file = source_path(sample_files[state.range(0)]);
    for (auto _ : state) {
        reset_flight_records();
        if (tool::start_up(options)) {
            state.SkipWithError("the plane file cannot be opened");
            break;
        }
        benchmark::DoNotOptimize(tool::fly_test_flights(1));
    }
}
BENCHMARK(BM_test_flights)->ArgName("plane")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace avilo::bench
BENCHMARK_MAIN();
