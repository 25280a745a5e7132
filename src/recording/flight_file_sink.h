#pragma once

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>

#include "recording/flight_record.h"
#include "recording/recording_writer.h"

namespace avilo {

// The window's recording of a run: the recorder's records go through a bounded queue to a
// writer thread, which appends them to a new file in the flights folder; the oldest flights
// beyond kept_flights go when the file is made, except those that other programs are writing.
// Nothing of it waits or allocates in the tick.
// A later begin, for the recording that another plane starts, closes the file and makes the
// next, named by the time it begins.
class FlightFileSink final : public RecordingSink {
public:
    // Records this many ticks' worth of records at the least between two of the writer's wake-ups.
    static constexpr std::size_t queue_records = 2048;

    // The first file is named when the header comes, by the given start time, in the given folder.
    FlightFileSink(std::string folder, std::time_t start);
    ~FlightFileSink() override;
    FlightFileSink(const FlightFileSink&) = delete;
    FlightFileSink& operator=(const FlightFileSink&) = delete;

    // The next recording begins with a replay. It is kept only once the pilot flies on with
    // input of their own (pilot_flies), and else removed as it ends, so that watching replays
    // pushes none of the pilot's flights out of the folder; until then path() stays the
    // recording before it. On the window thread, before the recorder begins.
    void next_is_replay() { next_replay_ = true; }

    void begin(const RecordingHeader& header) override;
    bool take(const FlightRecord& record) override;
    void pilot_flies() override { flown_.store(true); }

    // Waits until every record taken so far is in the file.
    void flush() { writer_.flush(); }

    // Writes what is left and closes the file; the recorder has finished first.
    void close();

    // The recording's file, once begun; empty until then or when it could not be made. Read on
    // the window thread.
    std::string path() const;
    // Whether path() is the file of the recording in force, which a copy can end with the state
    // now; else it is one that has ended, or one that stopped short (a full queue, a write that
    // failed) and so stops after a whole line without its end.
    bool path_is_current() const;
    // Whether path() is the file of the recording in force and it stopped short; problem() says why.
    bool path_stopped_short() const;
    // Why the recording could not be made or stopped short, one line; empty while all is well.
    // Safe from any thread.
    std::string problem() const;

private:
    using Writer = RecordingWriter<FlightRecord, queue_records>;

    // After the writer has closed: a replay's recording that the pilot never flew goes, and a
    // kept one makes room among the latest flights.
    void settle();
    void keep_latest(const std::string& current);
    bool unflown_replay() const { return replay_ && !flown_.load(); }
    bool stopped_short() const { return full_.load() || writer_.failed(); }

    std::string folder_;
    std::time_t start_;
    Writer writer_;
    bool open_ = false;           // set before the first take, in begin
    bool begun_ = false;          // a recording has begun before
    bool next_replay_ = false;
    bool replay_ = false;         // the recording in force began with a replay
    std::atomic<bool> flown_{false};  // the pilot flew on from it
    std::atomic<bool> full_{false};   // a record found the queue full
    mutable std::mutex mutex_;
    std::string path_;            // guarded by mutex_: the file of the latest recording
    std::string kept_path_;       // guarded by mutex_: the latest file kept for the pilot
    std::string problem_;         // guarded by mutex_
};

}  // namespace avilo
