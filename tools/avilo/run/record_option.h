#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recording/flight_record.h"
#include "recording/flight_recorder.h"
#include "run/flight_options.h"

namespace avilo::tool {

// fly --record FILE: the flight is recorded from its start-up, through the program's own flight
// recorder, and the recording is written whole when the flight is done, atomically (a temporary
// file beside it, then renamed), so a tool that fails leaves no half file. Without --record it
// does nothing.
class RecordOption {
public:
    // With --record, the recorder begins, and hears from here on what the joystick layer reads:
    // make it right before the start-up.
    explicit RecordOption(std::string record_file);
    ~RecordOption() = default;
    RecordOption(const RecordOption&) = delete;
    RecordOption& operator=(const RecordOption&) = delete;

    // After the start-up: the recording's header.
    void started(const RecordingHeader& header);

    // After the last tick: ends the recording and writes it. On failure prints why and returns
    // status 1.
    std::optional<int> finish();

private:
    // The records as they come, in memory: the tool's ticks need not keep from allocating.
    class MemorySink final : public RecordingSink {
    public:
        void begin(const RecordingHeader& header) override;
        bool take(const FlightRecord& record) override;
        std::string text() const;

    private:
        std::string header_;
        std::vector<FlightRecord> records_;
    };

    std::string path_;
    MemorySink sink_;
    std::unique_ptr<FlightRecorder> recorder_;
};

// The header of a flight of the tool: the plane of the options as the start-up read it, and
// the settings the tool flies with (flown_settings).
RecordingHeader flight_header(const FlightOptions& options);

}  // namespace avilo::tool
