#include "recording/recording_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace avilo {
namespace {

namespace fs = std::filesystem;

struct Numbered {
    int tick = 0;
    char key = 0;
};

void format_numbered(const Numbered& record, std::string& out) {
    out += std::to_string(record.tick);
    out += " key ";
    out += record.key;
    out += '\n';
}

using Writer = RecordingWriter<Numbered, 8>;

std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / ("avilo_writer_" + std::to_string(::getpid()))).string();
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string folder_;
};

// The records reach the file in their order within a few of the writer's wake-ups, without a
// close, so a crash would lose no more than that; a full queue refuses a record and says so.
TEST_F(RecordingWriterTest, RecordsReachTheFileSoonAndAFullQueueRefusesTheNext) {
    const std::string path = folder_ + "/flights/flight.avf";
    Writer writer(format_numbered);
    std::string error;
    ASSERT_TRUE(writer.open(path, "header\n", error)) << error;
    EXPECT_EQ(fs::status(folder_ + "/flights").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(writer.push({1, 's'}));
    EXPECT_TRUE(writer.push({2, 'w'}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (read_all(path) != "header\n1 key s\n2 key w\n" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(read_all(path), "header\n1 key s\n2 key w\n");
    // A flush waits for what came before it, not for the next wake-up.
    EXPECT_TRUE(writer.push({3, 'x'}));
    writer.flush();
    EXPECT_EQ(read_all(path), "header\n1 key s\n2 key w\n3 key x\n");

    // The writer waits between wake-ups, so a burst fills the queue: the ninth record is refused.
    int taken = 0;
    while (taken < 100 && writer.push({4 + taken, 'a'})) {
        ++taken;
    }
    EXPECT_GE(taken, 8);
    EXPECT_LT(taken, 100);
    writer.close();
    EXPECT_TRUE(writer.failure().empty());
    const std::string text = read_all(path);
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), 4 + taken);
    writer.flush();  // a closed writer has nothing to wait for
}

// Another plane's recording: the next file is opened while the first is, which ends the first
// with every record it took.
TEST_F(RecordingWriterTest, OpeningTheNextFileEndsTheFirstWithAllItsRecords) {
    Writer writer(format_numbered);
    std::string error;
    ASSERT_TRUE(writer.open(folder_ + "/first.avf", "first\n", error)) << error;
    EXPECT_TRUE(writer.push({1, 's'}));
    ASSERT_TRUE(writer.open(folder_ + "/second.avf", "second\n", error)) << error;
    EXPECT_EQ(read_all(folder_ + "/first.avf"), "first\n1 key s\n");
    EXPECT_TRUE(writer.push({1, 'w'}));
    writer.flush();
    EXPECT_EQ(read_all(folder_ + "/second.avf"), "second\n1 key w\n");
    writer.close();
    EXPECT_TRUE(writer.failure().empty());
}

TEST_F(RecordingWriterTest, AnExistingFileIsNeverWrittenOver) {
    fs::create_directories(folder_);
    const std::string path = folder_ + "/flight.avf";
    std::ofstream(path) << "someone else's";
    Writer writer(format_numbered);
    std::string error;
    EXPECT_FALSE(writer.open(path, "header\n", error));
    EXPECT_EQ(error, "File exists");
    EXPECT_EQ(read_all(path), "someone else's");
}

}  // namespace
}  // namespace avilo
