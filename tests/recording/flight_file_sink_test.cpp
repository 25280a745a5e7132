#include "recording/flight_file_sink.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "recording/flight_files.h"
#include "recording/recording_reader.h"
#include "recording/recording_text.h"
#include "test_support/game_doubles.h"
#include "test_support/scoped_process_state.h"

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

// A recording of the given ticks: the start-up's checkpoint, three keys before each tick, and a
// checkpoint after every 100th tick, as the recorder hands them over.
std::vector<FlightRecord> flight_of(std::uint32_t ticks) {
    std::vector<FlightRecord> records;
    FlightRecord checkpoint{RecordKind::checkpoint};
    checkpoint.hash = 0x0123456789abcdefULL;
    records.push_back(checkpoint);
    for (std::uint32_t tick = 1; tick <= ticks; ++tick) {
        for (char key : {'s', 'x', '+'}) {
            FlightRecord typed{RecordKind::key, tick};
            typed.character = static_cast<std::uint8_t>(key);
            records.push_back(typed);
        }
        if (tick % checkpoint_interval == 0) {
            checkpoint.tick = tick;
            records.push_back(checkpoint);
        }
    }
    return records;
}

// Hands the records to the sink as the tick does, letting the writer catch up now and then,
// until the sink refuses one; gives how many it took.
std::size_t take_all(FlightFileSink& sink, const std::vector<FlightRecord>& records) {
    std::size_t taken = 0;
    while (taken < records.size() && sink.take(records[taken])) {
        if (++taken % 64 == 0) {
            sink.flush();
        }
    }
    return taken;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a sink leaves when the disk fills: every line whole, a recording that the reader takes as
// one that stopped before its end (and so replays as far as it goes), the reason said, and no
// record taken after the writer stopped, so that the recorder stops too.
void expect_stopped_whole(const FlightFileSink& sink, const std::string& text, std::size_t taken,
                          std::size_t records, const std::string& reason) {
    EXPECT_LT(taken, records) << "the sink refused a record once the writer had stopped";
    EXPECT_EQ(sink.problem(), "the recording stopped: " + reason);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    Recording recording;
    const std::optional<RecordingError> error = parse_recording(text, recording);
    EXPECT_FALSE(error) << error->line << ": " << error->reason;
    EXPECT_TRUE(recording.unfinished);
}

// A file size limit stands for the full disk, at one byte and at 4 KB past the header.
TEST(FlightFileSinkTest, AFullDiskEndsTheFileAfterItsLastWholeLineAndSaysWhy) {
    const std::vector<FlightRecord> records = flight_of(400);
    for (const std::size_t room : {std::size_t{1}, std::size_t{4096}}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const testing::TempFolder folder;
        FlightFileSink sink(folder.file("flights"), 1798102800);
        sink.begin(RecordingHeader{});
        ASSERT_TRUE(sink.problem().empty()) << sink.problem();
        const std::uintmax_t limited = fs::file_size(sink.path()) + room;
        std::size_t taken = 0;
        {
            const testing::ScopedFileSizeLimit limit(limited);
            ASSERT_TRUE(limit.in_force());
            taken = take_all(sink, records);
            EXPECT_FALSE(sink.path_is_current()) << "a copy cannot end it with the state now";
            EXPECT_TRUE(sink.path_stopped_short());
            sink.close();
        }
        const std::string text = read_all(sink.path());
        EXPECT_LE(text.size(), limited);
        if (room == 1) {
            EXPECT_EQ(text, recording_header_text(RecordingHeader{})) << "no record fits";
            EXPECT_EQ(sink.problem(), "the recording stopped: File too large");
        } else {
            expect_stopped_whole(sink, text, taken, records.size(), "File too large");
        }
    }
}

// The full disk itself, where a tmpfs can be mounted (in a mount namespace of a child of its own,
// so that nothing outside it sees the mount): 2 MB with 4 KB left.
TEST(FlightFileSinkTest, AFullTmpfsEndsTheFileAfterItsLastWholeLineAndSaysWhy) {
    const testing::TempFolder folder;
    const std::string disk = folder.file("disk");
    const std::string outcome = folder.file("outcome");
    fs::create_directories(disk);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("avilo", disk.c_str(), "tmpfs", 0, "size=2m") != 0) {
            ::_exit(2);
        }
        {
            // Filled to the last byte, then one page given back.
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                filler.flush();
            }
        }
        fs::resize_file(disk + "/filler", fs::file_size(disk + "/filler") / 4096 * 4096 - 4096);
        const std::vector<FlightRecord> records = flight_of(400);
        FlightFileSink sink(disk + "/flights", 1798102800);
        sink.begin(RecordingHeader{});
        const std::size_t taken = take_all(sink, records);
        sink.close();
        std::ofstream(outcome, std::ios::binary) << taken << '\n' << sink.problem() << '\n' << read_all(sink.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no tmpfs can be mounted here (it takes the right to make a mount namespace)";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::stringstream in(read_all(outcome));
    std::size_t taken = 0;
    std::string problem;
    in >> taken;
    in.ignore();
    std::getline(in, problem);
    const std::string text = in.str().substr(static_cast<std::size_t>(in.tellg()));
    EXPECT_EQ(problem, "the recording stopped: No space left on device");
    EXPECT_LE(text.size(), 8192u) << "a page or two was left";
    Recording recording;
    EXPECT_FALSE(parse_recording(text, recording));
    EXPECT_TRUE(recording.unfinished);
    EXPECT_LT(taken, flight_of(400).size());
}

// Windows started in the same second, all at once: each makes a file of its own, the first with
// the plain name and the others with the numbers, whoever comes first. A name taken by something
// else (a link to nowhere) is passed over; when every name of the second is taken the sink says so.
TEST(FlightFileSinkTest, WindowsStartedInTheSameSecondEachGetAFileOfTheirOwn) {
    const testing::TempFolder folder;
    const std::string flights = folder.file("flights");
    fs::create_directories(flights);
    fs::create_symlink(folder.file("nowhere"), flight_path(flights, 1798102800, 3));
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::time_t start = 1798102800 + round * 10;
        std::vector<std::unique_ptr<FlightFileSink>> sinks;
        for (int window = 0; window < 5; ++window) {
            sinks.push_back(std::make_unique<FlightFileSink>(flights, start));
        }
        std::latch ready(5);
        std::vector<std::thread> starts;
        for (auto& sink : sinks) {
            starts.emplace_back([&ready, &sink] {
                ready.arrive_and_wait();
                sink->begin(RecordingHeader{});
            });
        }
        for (std::thread& started : starts) {
            started.join();
        }
        std::set<std::string> paths;
        for (auto& sink : sinks) {
            EXPECT_EQ(sink->problem(), "");
            paths.insert(sink->path());
            sink->close();
        }
        std::set<std::string> expected;
        for (int n = 1; expected.size() < sinks.size(); ++n) {
            if (round != 0 || n != 3) {
                expected.insert(flight_path(flights, start, n));
            }
        }
        EXPECT_EQ(paths, expected);
    }

    const std::time_t full = 1798109000;
    for (int n = 1; n <= flight_names_per_second; ++n) {
        std::ofstream(flight_path(flights, full, n)) << "avilo-recording 1\n";
    }
    FlightFileSink late(flights, full);
    late.begin(RecordingHeader{});
    EXPECT_EQ(late.path(), "");
    EXPECT_EQ(late.problem(), "cannot write " + flight_path(flights, full, flight_names_per_second) +
                                  ": File exists (the 100 names of its second are all taken)");
}

// Twenty short runs started beside a long one: the long one's file, which it is writing, stays,
// and the oldest of the others go in its place; it goes once it has ended, as an old flight. The
// long run is a sink of this program (its own open file, and so its own lock) or a second program.
TEST(FlightFileSinkTest, ARunningRecordingIsNeverRemovedToMakeRoom) {
    for (const bool other_program : {false, true}) {
        SCOPED_TRACE(other_program ? "another program" : "another sink of this program");
        const testing::TempFolder folder;
        const std::string flights = folder.file("flights");
        const std::time_t start = 1798102800;
        std::optional<FlightFileSink> long_run;
        int to_child[2] = {-1, -1};
        pid_t child = -1;
        std::string long_path = flight_path(flights, start, 1);
        if (!other_program) {
            long_run.emplace(flights, start);
            long_run->begin(RecordingHeader{});
            ASSERT_EQ(long_run->path(), long_path);
        } else {
            int from_child[2];
            ASSERT_EQ(::pipe(to_child), 0);
            ASSERT_EQ(::pipe(from_child), 0);
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                FlightFileSink sink(flights, start);
                sink.begin(RecordingHeader{});
                FlightRecord checkpoint{RecordKind::checkpoint};
                sink.take(checkpoint);
                sink.flush();
                const char ready = sink.path() == long_path ? 'y' : 'n';
                (void)!::write(from_child[1], &ready, 1);
                char go = 0;
                (void)!::read(to_child[0], &go, 1);  // the parent's short runs
                FlightRecord typed{RecordKind::key, 1};
                typed.character = 's';
                sink.take(typed);
                sink.close();
                ::_exit(0);
            }
            char ready = 0;
            ASSERT_EQ(::read(from_child[0], &ready, 1), 1);
            ASSERT_EQ(ready, 'y');
            ::close(from_child[0]);
            ::close(from_child[1]);
        }
        for (int run = 1; run <= 20; ++run) {
            FlightFileSink short_run(flights, start + run);
            short_run.begin(RecordingHeader{});
            EXPECT_EQ(short_run.problem(), "");
            short_run.close();
        }
        std::vector<std::string> kept = flight_files(flights);
        ASSERT_EQ(kept.size(), kept_flights);
        EXPECT_EQ(kept.front(), long_path) << "the running recording stays";
        EXPECT_EQ(kept[1], flight_path(flights, start + 2, 1)) << "the oldest short run went in its place";
        if (!other_program) {
            FlightRecord checkpoint{RecordKind::checkpoint};
            EXPECT_TRUE(long_run->take(checkpoint));
            long_run->close();
        } else {
            ASSERT_EQ(::write(to_child[1], "g", 1), 1);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ::close(to_child[0]);
            ::close(to_child[1]);
        }
        EXPECT_EQ(read_all(long_path), recording_header_text(RecordingHeader{}) + "0 checkpoint 0000000000000000\n" +
                                           (other_program ? "1 key s\n" : ""))
            << "the long run wrote to the end into the file that stayed";

        FlightFileSink next(flights, start + 21);
        next.begin(RecordingHeader{});
        next.close();
        kept = flight_files(flights);
        EXPECT_EQ(kept.size(), kept_flights);
        EXPECT_EQ(kept.front(), flight_path(flights, start + 2, 1)) << "the long run's ended flight went as an old one";
    }
}

// A flights folder that cannot be made gives the reason it could not, not the missing folder that
// follows from it.
TEST(FlightFileSinkTest, AFolderThatCannotBeMadeIsReportedWithItsOwnReason) {
    struct Case {
        const char* name;
        const char* state;  // what stands in place of the state folder, under the test's folder
        const char* reason;
    };
    const Case cases[] = {
        {"a link to nowhere", "link", "Not a directory"},
        {"a file", "file", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        const std::string state = folder.file("state");
        if (std::string(c.state) == "link") {
            fs::create_symlink(folder.file("gone"), state);
        } else {
            folder.write("state", "a file");
        }
        const std::string flights = state + "/avilowin/flights";
        FlightFileSink sink(flights, 1798102800);
        sink.begin(RecordingHeader{});
        EXPECT_EQ(sink.path(), "");
        EXPECT_EQ(sink.problem(), "cannot write " + flight_path(flights, 1798102800, 1) + ": " + c.reason);
    }
}

// A state folder without the right to write in it (mode 0500). Root writes there all the same,
// so as root a child that has become another user (nobody's number) makes the recording.
TEST(FlightFileSinkTest, AReadOnlyStateFolderIsReportedAsSuch) {
    const testing::TempFolder folder;
    const std::string state = folder.file("state");
    fs::create_directories(state);
    const std::string flights = state + "/avilowin/flights";
    const auto problem_of = [&flights] {
        FlightFileSink sink(flights, 1798102800);
        sink.begin(RecordingHeader{});
        return sink.path().empty() ? sink.problem() : "made " + sink.path();
    };
    std::string problem;
    if (::geteuid() != 0) {
        fs::permissions(state, fs::perms::owner_read | fs::perms::owner_exec);
        problem = problem_of();
        fs::permissions(state, fs::perms::owner_all);
    } else {
        constexpr uid_t other = 65534;
        ASSERT_EQ(::chown(state.c_str(), other, other), 0);
        fs::permissions(state, fs::perms::owner_read | fs::perms::owner_exec);
        int from_child[2];
        ASSERT_EQ(::pipe(from_child), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(from_child[0]);
            const std::string said = ::setgroups(0, nullptr) == 0 && ::setgid(other) == 0 && ::setuid(other) == 0
                                         ? problem_of()
                                         : std::string("could not become another user");
            (void)!::write(from_child[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(from_child[1]);
        char buffer[512];
        for (ssize_t got = 0; (got = ::read(from_child[0], buffer, sizeof buffer)) > 0;) {
            problem.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(from_child[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (problem == "could not become another user") {
            GTEST_SKIP() << "root here cannot become another user, and root ignores the folder's mode; the links "
                            "to nowhere check the same report";
        }
    }
    EXPECT_EQ(problem, "cannot write " + flight_path(flights, 1798102800, 1) + ": Permission denied");
}

}  // namespace
}  // namespace avilo
