#include "recording/recording_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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
    ASSERT_EQ(writer.open(path, "header\n", error), 0) << error;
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
    ASSERT_EQ(writer.open(folder_ + "/first.avf", "first\n", error), 0) << error;
    EXPECT_TRUE(writer.push({1, 's'}));
    ASSERT_EQ(writer.open(folder_ + "/second.avf", "second\n", error), 0) << error;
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
    EXPECT_EQ(writer.open(path, "header\n", error), EEXIST);
    EXPECT_EQ(error, "File exists");
    EXPECT_EQ(read_all(path), "someone else's");
}

// The file size limit stands for a full disk: a write crosses it at any byte, and the system
// writes what fits. At every limit the file holds the header and the records that fit whole, then
// nothing, so that it reads as a recording that stopped between two records; the writer says why,
// and the tick hears that it failed. A header that does not fit leaves no file at all.
TEST_F(RecordingWriterTest, AFullDiskLeavesTheRecordsThatFitWhole) {
    const std::string header = "header\n";
    std::string all = header;
    for (int tick = 1; tick <= 12; ++tick) {
        format_numbered({tick, static_cast<char>('a' + tick)}, all);
    }
    const std::string path = folder_ + "/flight.avf";
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    for (std::size_t limit = 0; limit <= all.size(); ++limit) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Writer writer(format_numbered);
        std::string error;
        rlimit limited = unlimited;
        limited.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const int opened = writer.open(path, header, error);
        if (limit < header.size()) {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            EXPECT_EQ(opened, EFBIG);
            EXPECT_EQ(error, "File too large");
            EXPECT_FALSE(fs::exists(path));
            EXPECT_TRUE(writer.failure().empty()) << "the open failed, and says so";
            continue;
        }
        ASSERT_EQ(opened, 0) << error;
        // Two batches of six, each written at once: the limit may fall in either.
        for (int batch = 0; batch < 2; ++batch) {
            for (int n = 1; n <= 6; ++n) {
                const int tick = batch * 6 + n;
                ASSERT_TRUE(writer.push({tick, static_cast<char>('a' + tick)}));
            }
            writer.flush();
        }
        writer.close();
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        const std::string whole = all.substr(0, all.rfind('\n', limit - 1) + 1);
        EXPECT_EQ(read_all(path), whole);
        EXPECT_EQ(writer.failed(), whole != all);
        EXPECT_EQ(writer.failure(), whole != all ? "File too large" : "");
    }
}

}  // namespace
}  // namespace avilo
