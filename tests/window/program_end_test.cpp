// The real program ended other than by a close: by SIGTERM, SIGINT or SIGHUP, under Qt's
// offscreen platform, and by the death of its X server, under Xvfb. Each ends the recording as a
// close does: the flight's file ends with its end line after every tick flown and checks, and the
// recording of a replay that the pilot only watched is removed. A signal then ends the program by
// itself, as the shell expects; a lost display ends it with Qt's status, 1.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "recording/flight_files.h"
#include "test_support/child_process.h"

namespace avilo::testing {
namespace {

namespace fs = std::filesystem;

constexpr int wait_seconds = 60;  // generous: each wait ends as soon as its condition holds

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last line of a recording that is not a comment.
std::string last_record_line(const std::string& text) {
    std::stringstream lines(text);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            last = line;
        }
    }
    return last;
}

// A folder of its own for each run: the settings (frames of 5 ms, so that a hundred ticks come
// soon), the flights, the runtime folder and the program's output.
class ProgramEnd : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / ("avilo_program_end_" + std::to_string(::getpid()))).string();
        fs::remove_all(folder_);
        fs::create_directories(folder_ + "/config/avilowin");
        fs::create_directories(folder_ + "/runtime");
        fs::permissions(folder_ + "/runtime", fs::perms::owner_all);
        std::ofstream(folder_ + "/config/avilowin/AviloWin.ini") << "[config]\nframe_period_ms=5\n";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string flights() const { return folder_ + "/state/avilowin/flights"; }

    // The program, from the build folder, where the shipped settings and plane files are.
    ChildProcess start_program(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) const {
        std::vector<std::string> words{AVILOWIN};
        words.insert(words.end(), arguments.begin(), arguments.end());
        ChildOptions options;
        options.folder = fs::path(AVILOWIN).parent_path().string();
        options.environment = {"XDG_CONFIG_HOME=" + folder_ + "/config", "XDG_STATE_HOME=" + folder_ + "/state",
                               "XDG_RUNTIME_DIR=" + folder_ + "/runtime", "QT_LOGGING_RULES=avilo.debug=true"};
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        options.err_path = folder_ + "/program.log";
        return ChildProcess(std::move(words), options);
    }

    // Whether the one recording in the flights folder has come to its checkpoint of tick 100.
    bool past_tick_100() const {
        const std::vector<std::string> files = flight_files(flights());
        return files.size() == 1 && read_all(files.front()).find("\n100 checkpoint ") != std::string::npos;
    }

    // A recording of the tool's, 3000 ticks of 5 ms, for the window to replay.
    std::string recording_to_replay() const {
        const std::string made = folder_ + "/made.avf";
        ChildOptions quiet;
        ChildProcess tool({AVILO_TOOL, "fly", "--ticks", "3000", "--record", made}, quiet);
        EXPECT_EQ(tool.wait(wait_seconds), 0);
        std::string text = read_all(made);
        const std::size_t period = text.find("\nframe_period_ms 30\n");
        EXPECT_NE(period, std::string::npos);
        text.replace(period, 20, "\nframe_period_ms 5\n");
        const std::string replayed = folder_ + "/replayed.avf";
        std::ofstream(replayed) << text;
        return replayed;
    }

    // The flight's recording is whole, its end after the hundredth tick, and checks.
    void expect_whole_recording() const {
        const std::vector<std::string> files = flight_files(flights());
        ASSERT_EQ(files.size(), 1u);
        const std::string last = last_record_line(read_all(files.front()));
        const std::size_t end = last.find(" end ");
        ASSERT_NE(end, std::string::npos) << last;
        EXPECT_GE(std::stoul(last.substr(0, end)), 100u) << last;
        ChildOptions into_file;
        into_file.out_path = folder_ + "/check.out";
        ChildProcess check({AVILO_TOOL, "check", files.front()}, into_file);
        EXPECT_EQ(check.wait(wait_seconds), 0);
        // A checkpoint at tick 0 and after every hundredth tick, all compared.
        const unsigned long ticks = std::stoul(last.substr(0, end));
        EXPECT_EQ(read_all(folder_ + "/check.out"),
                  std::to_string(ticks) + " ticks, all " + std::to_string(ticks / 100 + 1) + " checkpoints match\n");
    }

    std::string folder_;
};

TEST_F(ProgramEnd, ASignalEndsTheRecordingAsACloseDoesThenTheProgramByItself) {
    struct Case {
        const char* name;
        bool replay;  // a replay that the pilot only watches: its recording goes
    };
    const Case cases[] = {{"a flight", false}, {"a replay watched", true}};
    for (const Case& c : cases) {
        for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(number));
            TearDown();
            SetUp();
            const std::vector<std::string> arguments =
                c.replay ? std::vector<std::string>{"--replay", recording_to_replay()} : std::vector<std::string>{};
            ChildProcess program = start_program(arguments, {"QT_QPA_PLATFORM=offscreen"});
            ASSERT_TRUE(holds_within(wait_seconds, [&] { return past_tick_100() || !program.running(); }))
                << read_all(folder_ + "/program.log");
            ASSERT_TRUE(program.running()) << read_all(folder_ + "/program.log");
            program.signal(number);
            EXPECT_EQ(program.wait(wait_seconds), 128 + number) << read_all(folder_ + "/program.log");
            if (c.replay) {
                EXPECT_EQ(flight_files(flights()), std::vector<std::string>{});
            } else {
                expect_whole_recording();
            }
        }
    }
}

// A signal while a start-up's dialog is up (here the question about a missing plane file, which
// nobody answers) ends the program by the signal, not as the dialog's No would, and leaves no
// recording, since nothing was flown.
TEST_F(ProgramEnd, ASignalDuringTheStartUpsQuestionEndsTheProgramByIt) {
    std::ofstream(folder_ + "/config/avilowin/AviloWin.ini") << "[config]\nplane_file=missing.pla\n";
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ChildProcess program = start_program({}, {"QT_QPA_PLATFORM=offscreen"});
        ASSERT_TRUE(holds_within(wait_seconds, [&] {
            return read_all(folder_ + "/program.log").find("Start Application\n") != std::string::npos ||
                   !program.running();
        }));
        ASSERT_TRUE(program.running());
        program.signal(number);
        EXPECT_EQ(program.wait(wait_seconds), 128 + number);
        EXPECT_EQ(flight_files(flights()), std::vector<std::string>{});
    }
}

// The X server dies under the running window: Qt ends the program with 1 from inside its loop,
// and the recording is ended there as a close ends it. Run on its own, as the tests that start
// an X server take turns.
class ProgramEndXvfb : public ProgramEnd {};

TEST_F(ProgramEndXvfb, ALostDisplayEndsTheRecordingAsACloseDoes) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed (Debian's package xvfb)";
    }
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "a replay watched" : "a flight");
        TearDown();
        SetUp();
        // Xvfb writes the number of the display it took to its standard output.
        ChildOptions server_options;
        server_options.out_path = folder_ + "/display";
        ChildProcess server({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                            server_options);
        ASSERT_TRUE(holds_within(wait_seconds, [&] {
            return read_all(folder_ + "/display").find('\n') != std::string::npos || !server.running();
        }));
        ASSERT_TRUE(server.running());
        std::string display = read_all(folder_ + "/display");
        display.erase(display.find('\n'));
        const std::vector<std::string> arguments =
            replay ? std::vector<std::string>{"--replay", recording_to_replay()} : std::vector<std::string>{};
        ChildProcess program = start_program(arguments, {"QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display});
        ASSERT_TRUE(holds_within(wait_seconds, [&] { return past_tick_100() || !program.running(); }))
            << read_all(folder_ + "/program.log");
        ASSERT_TRUE(program.running());
        server.signal(SIGTERM);
        server.wait(wait_seconds);
        EXPECT_EQ(program.wait(wait_seconds), 1);
        EXPECT_NE(read_all(folder_ + "/program.log").find("The X11 connection broke"), std::string::npos)
            << read_all(folder_ + "/program.log");
        if (replay) {
            EXPECT_EQ(flight_files(flights()), std::vector<std::string>{});
        } else {
            expect_whole_recording();
        }
    }
}

}  // namespace
}  // namespace avilo::testing
