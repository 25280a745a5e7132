/*
 * Readies a recording for flying; it is loaded first because the run keeps a pointer to it.
 */
#include "run/recording_run.h"

#include "script/script_file.h"

namespace avilo::tool {

std::optional<int> RecordingRun::start() {
    if (auto status = load_recording(file_, recording_)) {
        return status;
    }
    run_.emplace(recording_, file_);
    // Its status needs no check, as set_up returns nullopt whenever there is a replay.
    run_->set_up();
    return run_->start();
}

}  // namespace avilo::tool
