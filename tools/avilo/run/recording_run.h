#pragma once

#include <optional>
#include <string>
#include <utility>

#include "recording/recording_reader.h"
#include "run/headless_run.h"

namespace avilo::tool {

// The replay of a flight recording file, as the commands that take only a recording fly it: the
// file read whole, the replay's devices installed and its start-up done, ready to fly.
class RecordingRun {
public:
    explicit RecordingRun(std::string file) : file_(std::move(file)) {}
    RecordingRun(const RecordingRun&) = delete;
    RecordingRun& operator=(const RecordingRun&) = delete;

    // Reads the recording (a script is refused), installs its devices and runs its start-up. On
    // failure prints why and returns the exit status.
    std::optional<int> start();

    const Recording& recording() const { return recording_; }
    HeadlessRun& run() { return *run_; }  // only once started

private:
    std::string file_;
    Recording recording_;
    std::optional<HeadlessRun> run_;
};

}  // namespace avilo::tool
