#include "recording/flight_file_sink.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "recording/flight_files.h"
#include "recording/recording_text.h"

namespace avilo {
namespace {

void format_record(const FlightRecord& record, std::string& out) { append_record_text(out, record); }

}  // namespace

FlightFileSink::FlightFileSink(std::string folder, std::time_t start)
    : folder_(std::move(folder)), start_(start), writer_(&format_record) {}

FlightFileSink::~FlightFileSink() { close(); }

void FlightFileSink::begin(const RecordingHeader& header) {
    // What went wrong with the recording before goes with it; it then ends with its file, and a
    // flight it could not make room for is said again.
    full_.store(false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        problem_.clear();
    }
    close();
    replay_ = next_replay_;
    next_replay_ = false;
    flown_.store(false);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path_.clear();
    }
    const std::time_t when = begun_ ? std::time(nullptr) : start_;
    begun_ = true;
    if (folder_.empty()) {
        std::lock_guard<std::mutex> lock(mutex_);
        problem_ = "no home folder to keep the flights in";
        return;
    }
    // Windows started in the same second take its names in turn: a name whose file another has
    // made, or that another's clean-up is removing, is passed over for the next.
    const std::string text = recording_header_text(header);
    std::string path;
    int failed = EEXIST;
    std::string error;
    for (int n = 1; n <= flight_names_per_second && failed == EEXIST; ++n) {
        path = flight_path(folder_, when, n);
        failed = writer_.open(path, text, error);
    }
    if (failed != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        problem_ = "cannot write " + path + ": " + error;
        if (failed == EEXIST) {
            problem_ += " (the " + std::to_string(flight_names_per_second) + " names of its second are all taken)";
        }
        return;
    }
    open_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path_ = path;
    }
    if (!replay_) {
        keep_latest(path);
    }
}

void FlightFileSink::keep_latest(const std::string& current) {
    const std::vector<std::string> left = keep_latest_flights(folder_, kept_flights, current);
    std::lock_guard<std::mutex> lock(mutex_);
    kept_path_ = current;
    if (!left.empty()) {
        problem_ = "cannot remove an old flight: " + left.front();
    }
}

void FlightFileSink::settle() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = path_;
    }
    if (!replay_ || path.empty()) {
        return;
    }
    if (flown_.load()) {
        keep_latest(path);
    } else {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::lock_guard<std::mutex> lock(mutex_);
        path_ = kept_path_;
    }
    replay_ = false;
}

bool FlightFileSink::take(const FlightRecord& record) {
    if (!open_) {
        return true;  // nothing is written, and the note says why
    }
    if (writer_.failed()) {
        return false;  // the file ends with the last whole line it could hold
    }
    if (!writer_.push(record)) {
        full_.store(true);
        return false;
    }
    return true;
}

void FlightFileSink::close() {
    writer_.close();
    open_ = false;
    settle();
}

std::string FlightFileSink::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unflown_replay() ? kept_path_ : path_;
}

bool FlightFileSink::path_is_current() const { return open_ && !unflown_replay() && !stopped_short(); }

bool FlightFileSink::path_stopped_short() const { return open_ && !unflown_replay() && stopped_short(); }

std::string FlightFileSink::problem() const {
    if (full_.load()) {
        return "the recording could not keep up and stopped";
    }
    const std::string failed = writer_.failure();
    if (!failed.empty()) {
        return "the recording stopped: " + failed;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

}  // namespace avilo
