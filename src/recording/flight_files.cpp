#include "recording/flight_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/xdg_folders.h"

namespace avilo {
namespace {

constexpr char prefix[] = "flight-";
constexpr char extension[] = ".avf";

// "flight-" + "YYYY-MM-DD_HH-MM-SS" + an optional "-N" + ".avf".
bool is_flight_name(const std::string& name) {
    constexpr std::size_t stamp = 19;
    const std::size_t head = sizeof prefix - 1;
    const std::size_t tail = sizeof extension - 1;
    if (name.size() < head + stamp + tail || name.compare(0, head, prefix) != 0 ||
        name.compare(name.size() - tail, tail, extension) != 0) {
        return false;
    }
    const std::string pattern = "dddd-dd-dd_dd-dd-dd";
    for (std::size_t i = 0; i < stamp; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[head + i]);
        if (pattern[i] == 'd' ? std::isdigit(c) == 0 : c != static_cast<unsigned char>(pattern[i])) {
            return false;
        }
    }
    const std::string rest = name.substr(head + stamp, name.size() - head - stamp - tail);
    if (rest.empty()) {
        return true;
    }
    return rest.size() >= 2 && rest[0] == '-' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Oldest first: by the start time, then by the number a second run of the same second got.
bool started_earlier(const std::string& a, const std::string& b) {
    const std::string name_a = std::filesystem::path(a).filename().string();
    const std::string name_b = std::filesystem::path(b).filename().string();
    constexpr std::size_t stamp_end = sizeof prefix - 1 + 19;
    const int by_time = name_a.compare(0, stamp_end, name_b, 0, stamp_end);
    if (by_time != 0) {
        return by_time < 0;
    }
    return name_a.size() != name_b.size() ? name_a.size() < name_b.size() : name_a < name_b;
}

}  // namespace

std::string flights_folder() {
    const std::string state = platform::xdg_state_home();
    return state.empty() ? std::string() : state + "/avilowin/flights";
}

std::string flight_path(const std::string& folder, std::time_t start, int n) {
    std::tm local{};
    localtime_r(&start, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return folder + "/" + prefix + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
}

std::vector<std::string> flight_files(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && is_flight_name(it->path().filename().string())) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end(), started_earlier);
    return files;
}

std::vector<std::string> keep_latest_flights(const std::string& folder, std::size_t keep, const std::string& current) {
    std::vector<std::string> problems;
    std::vector<std::string> files = flight_files(folder);
    std::size_t left = files.size();
    for (const std::string& file : files) {
        if (left <= keep) {
            break;
        }
        if (file == current) {
            continue;
        }
        // The lock is held until the file is gone, so that a writer that makes a file of this
        // name meanwhile sees it go (recording_writer.cpp). A link (no file of the folder's own,
        // and never a recording being written) or a file that cannot be opened goes as it is.
        const int held = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(held);
            continue;  // a running recording
        }
        std::error_code error;
        if (std::filesystem::remove(file, error) || !error) {
            --left;
        } else {
            problems.push_back(file + ": " + error.message());
        }
        if (held >= 0) {
            ::close(held);
        }
    }
    return problems;
}

}  // namespace avilo
