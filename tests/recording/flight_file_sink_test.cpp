#include "recording/flight_file_sink.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "recording/flight_files.h"
#include "test_support/game_doubles.h"

namespace avilo {
namespace {

namespace fs = std::filesystem;

// A folder full of the pilot's flights of long ago.
void fill_with_old_flights(const testing::TempFolder& folder) {
    for (std::size_t n = 0; n < kept_flights; ++n) {
        folder.write("flight-2026-01-01_00-00-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".avf",
                     "avilo-recording 1\n");
    }
}

// A replay's recording is kept only once the pilot flies on from it, so that watching replays
// pushes none of the pilot's flights out of the folder; a kept one makes room as any flight does.
// Until then the pilot's own recording is the one to save.
TEST(FlightFileSinkTest, AReplaysRecordingIsKeptOnlyOnceThePilotFliesOn) {
    for (const bool flown : {false, true}) {
        SCOPED_TRACE(flown ? "flown on" : "only watched");
        const testing::TempFolder folder;
        const std::string path = fs::path(folder.file("x")).parent_path().string();
        fill_with_old_flights(folder);
        FlightFileSink sink(path, std::time(nullptr));
        sink.begin(RecordingHeader{});
        const std::string own = sink.path();
        ASSERT_EQ(flight_files(path).size(), kept_flights) << "the run's own recording made room";
        std::vector<std::string> before = flight_files(path);

        sink.next_is_replay();
        sink.begin(RecordingHeader{});
        EXPECT_EQ(sink.path(), own);
        EXPECT_FALSE(sink.path_is_current());
        EXPECT_EQ(flight_files(path).size(), kept_flights + 1) << "no flight goes while the replay is watched";
        if (flown) {
            sink.pilot_flies();
            EXPECT_NE(sink.path(), own);
            EXPECT_TRUE(sink.path_is_current());
        }
        const std::string replayed = sink.path();
        sink.close();

        const std::vector<std::string> after = flight_files(path);
        EXPECT_EQ(after.size(), kept_flights);
        if (flown) {
            EXPECT_EQ(after.back(), replayed);
            EXPECT_EQ(after.front(), before[1]) << "the oldest went";
        } else {
            EXPECT_EQ(after, before);
            EXPECT_EQ(sink.path(), own);
        }
    }
}

}  // namespace
}  // namespace avilo
