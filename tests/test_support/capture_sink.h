#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "recording/flight_record.h"
#include "recording/recording_reader.h"

namespace avilo::testing {

// A recording sink that keeps the header and every record it takes of its latest recording, up
// to a limit after which it refuses them, as a full queue would.
class CaptureSink final : public RecordingSink {
public:
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    int begun = 0;
    int pilot_flew = 0;  // calls of pilot_flies
    Recording recording;  // the header and the records as taken
    std::vector<Recording> earlier;  // the recordings that a later begin followed

    void begin(const RecordingHeader& header) override {
        if (begun++ > 0) {
            earlier.push_back(recording);
        }
        recording.header = header;
        recording.records.clear();
    }
    void pilot_flies() override { ++pilot_flew; }
    bool take(const FlightRecord& record) override {
        if (recording.records.size() >= limit) {
            return false;
        }
        recording.records.push_back(record);
        return true;
    }
};

}  // namespace avilo::testing
