/*
 * Keeps a flight's records in memory and turns them into text once the flight is done. The
 * constructor hooks the recorder up before the start-up, started hands it the header afterwards,
 * and finish ends it before the text is written. An empty path leaves recorder_ null, which is
 * what makes started and finish do nothing.
 */
#include "run/record_option.h"

#include <cstdio>
#include <utility>

#include "aircraft/plane_file.h"
#include "platform/atomic_file.h"
#include "recording/recording_text.h"
#include "run/settings_option.h"
#include "world/world.h"

namespace avilo::tool {

void RecordOption::MemorySink::begin(const RecordingHeader& header) { header_ = recording_header_text(header); }

bool RecordOption::MemorySink::take(const FlightRecord& record) {
    records_.push_back(record);
    return true;
}

std::string RecordOption::MemorySink::text() const {
    std::string text = header_;
    for (const FlightRecord& record : records_) {
        append_record_text(text, record);
    }
    return text;
}

RecordOption::RecordOption(std::string record_file) : path_(std::move(record_file)) {
    if (path_.empty()) {
        return;
    }
    recorder_ = std::make_unique<FlightRecorder>(sink_);
    recording_hooks.recorder = recorder_.get();
    recorder_->begin();
}

void RecordOption::started(const RecordingHeader& header) {
    if (recorder_) {
        recorder_->start_up_done(header);
    }
}

std::optional<int> RecordOption::finish() {
    if (!recorder_) {
        return std::nullopt;
    }
    recorder_->finish();
    std::string error;
    if (!platform::write_file_atomically(path_, sink_.text(), error)) {
        std::fprintf(stderr, "avilo: %s\n", error.c_str());
        return 1;
    }
    return std::nullopt;
}

// plane_file_bytes is shared state, so call this after the flight's start-up and before another
// plane file is read. The built-in aircraft is recorded with an empty name.
RecordingHeader flight_header(const FlightOptions& options) {
    return RecordingHeader{options.has_plane_file ? options.plane_file : std::string(), plane_file_bytes,
                           flown_settings(options), {}};
}

}  // namespace avilo::tool
