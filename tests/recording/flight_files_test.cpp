#include "recording/flight_files.h"

#include <gtest/gtest.h>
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

TEST_F(FlightFilesTest, ARunsNameIsItsStartTimeAndASecondRunInTheSameSecondGetsANumber) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const std::time_t start = std::mktime(&when);
    const std::string first = new_flight_path(folder_, start);
    EXPECT_EQ(fs::path(first).filename().string(), "flight-2026-12-24_09-05-07.avf");
    touch(fs::path(first).filename().string());
    const std::string second = new_flight_path(folder_, start);
    EXPECT_EQ(fs::path(second).filename().string(), "flight-2026-12-24_09-05-07-2.avf");
    touch(fs::path(second).filename().string());
    EXPECT_EQ(fs::path(new_flight_path(folder_, start)).filename().string(), "flight-2026-12-24_09-05-07-3.avf");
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

}  // namespace
}  // namespace avilo
