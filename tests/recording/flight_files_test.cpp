#include "recording/flight_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace avilo {
namespace {

namespace fs = std::filesystem;

class FlightFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / ("avilo_flights_" + std::to_string(::getpid()))).string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string touch(const std::string& name) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (const std::string& file : flight_files(folder_)) {
            shown.push_back(fs::path(file).filename().string());
        }
        return shown;
    }

    std::string folder_;
};

// The name is the start time; the runs after the first of the same second get a number, which a
// recording takes in turn until it makes a file (flight_file_sink_test).
TEST_F(FlightFilesTest, ARunsNameIsItsStartTimeAndTheNextRunsOfItsSecondGetANumber) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const std::time_t start = std::mktime(&when);
    const auto name = [&](int n) { return fs::path(flight_path(folder_, start, n)).filename().string(); };
    EXPECT_EQ(fs::path(flight_path(folder_, start, 1)).parent_path().string(), folder_);
    EXPECT_EQ(name(1), "flight-2026-12-24_09-05-07.avf");
    EXPECT_EQ(name(2), "flight-2026-12-24_09-05-07-2.avf");
    EXPECT_EQ(name(3), "flight-2026-12-24_09-05-07-3.avf");
    EXPECT_EQ(name(flight_names_per_second), "flight-2026-12-24_09-05-07-100.avf");
}

// Only the flights' own names count, oldest first; the oldest go, never the current run's, and
// any other file in the folder stays.
TEST_F(FlightFilesTest, TheOldestFlightsGoAndNothingElse) {
    touch("flight-2026-12-24_10-00-00-10.avf");
    touch("flight-2026-12-24_10-00-00-2.avf");
    touch("flight-2026-12-24_10-00-00.avf");
    touch("flight-2025-01-01_00-00-00.avf");
    touch("notes.txt");
    touch("flight-2026-12-24_10-00-00.avf.tmp");
    touch("flight-2026-1-24_10-00-00.avf");
    EXPECT_EQ(names(), (std::vector<std::string>{"flight-2025-01-01_00-00-00.avf", "flight-2026-12-24_10-00-00.avf",
                                                 "flight-2026-12-24_10-00-00-2.avf",
                                                 "flight-2026-12-24_10-00-00-10.avf"}));

    const std::string current = folder_ + "/flight-2025-01-01_00-00-00.avf";
    EXPECT_TRUE(keep_latest_flights(folder_, 2, current).empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"flight-2025-01-01_00-00-00.avf", "flight-2026-12-24_10-00-00-10.avf"}));
    EXPECT_TRUE(fs::exists(folder_ + "/notes.txt"));
    EXPECT_TRUE(fs::exists(folder_ + "/flight-2026-12-24_10-00-00.avf.tmp"));

    EXPECT_TRUE(keep_latest_flights(folder_ + "/missing", kept_flights, "").empty());
}

// A flight that a program is writing is locked by its writer; the clean-up leaves it and removes
// the next oldest in its place, and once the writer lets go it is an old flight like any other. A
// lock of another open file description stands for the other program, as flock tells them apart
// (flight_file_sink_test has one of a real second program). A link named as a flight goes as a
// link, and what it points to stays.
TEST_F(FlightFilesTest, AFlightThatAProgramIsWritingIsNeverRemoved) {
    const std::string oldest = touch("flight-2026-12-24_10-00-00.avf");
    touch("flight-2026-12-24_10-00-01.avf");
    touch("flight-2026-12-24_10-00-02.avf");
    const std::string target = touch("elsewhere.txt");
    fs::create_symlink(target, folder_ + "/flight-2026-12-24_10-00-03.avf");
    touch("flight-2026-12-24_10-00-04.avf");
    const int writer = ::open(oldest.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

    EXPECT_TRUE(keep_latest_flights(folder_, 2, "").empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"flight-2026-12-24_10-00-00.avf", "flight-2026-12-24_10-00-04.avf"}));
    EXPECT_TRUE(fs::exists(target));

    ::close(writer);
    EXPECT_TRUE(keep_latest_flights(folder_, 1, "").empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"flight-2026-12-24_10-00-04.avf"}));
}

}  // namespace
}  // namespace avilo
