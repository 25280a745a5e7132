// A script's controls line: the joystick's set-up changed in the middle of a flight, as the
// set-up dialog's OK changes it, from a controls file named from the script's folder. The flight
// after it reads through the new set-up, and a recording of the flight holds the change and checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

// The travel in force from the start: the stick's half travel, without a centre.
const std::string short_travel = "[any]\naileron_min=-10000\naileron_max=10000\n";

// Another travel with a centre for each control, reversed elevator and throttle, and a trim.
const std::string centred_set_up =
    "[any]\naileron_min=-20000\naileron_centre=1200\naileron_max=22000\n"
    "elevator_reverse=yes\nelevator_min=-31000\nelevator_centre=-900\nelevator_max=25000\nelevator_trim=0.25\n"
    "throttle_reverse=yes\nthrottle_min=-30000\nthrottle_centre=100\nthrottle_max=30000\n";

// The sticks at rest off-centre, at the travel's low ends from tick 130 and its high ends from 140.
const std::string moves =
    "1 stick 1200 -900 100 0 0\n130 stick -20000 -31000 -30000 0 0\n140 stick 22000 25000 30000 0 0\n";

class ScriptControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AVILO_TOOL_HAS_JOYSTICK) {
            GTEST_SKIP() << "this build's tool has no joystick";
        }
        reset_program_state();
        char name[] = "/tmp/avilo_script_controls_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // Writes text under this name in the test's folder, making the folders it needs; its path.
    std::string put(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(folder_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::string folder_;
};

TEST_F(ScriptControlsTest, ASetUpChangedMidFlightReadsThroughItAndItsRecordingChecks) {
    const std::string start = put("start.ini", short_travel);
    const std::string set_up = put("set-up.ini", centred_set_up + "a line of no key\n");
    const std::string changing = put("changing.txt", "joystick 3 2\n" + moves + "120 controls set-up.ini\n");
    const std::string steady = put("steady.txt", "joystick 3 2\n" + moves);
    const std::string recording = folder_ + "/flight.rec";
    const std::vector<std::string> fly = {"fly", "--ticks", "150", "--input"};
    auto flown = [&](const std::string& script, const std::string& controls, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = fly;
        arguments.insert(arguments.end(), {script, "--controls", controls});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return run_avilo(arguments);
    };
    const ToolRun changed = flown(changing, start, {"--record", recording});
    ASSERT_EQ(changed.exit_status, 0) << changed.err;
    // The file's fault is a warning by its line, as --controls gives it, and the rest is used.
    EXPECT_EQ(changed.err, "warning: " + set_up + ":14: is not a key=value line\n");
    const CsvTable with_change = parse_csv(changed.out);
    const CsvTable before = parse_csv(flown(steady, start).out);           // the flight without the line
    const CsvTable after = parse_csv(flown(steady, set_up).out);           // the new set-up from the start
    ASSERT_EQ(with_change.rows.size(), 150u);
    ASSERT_EQ(before.rows.size(), 150u);
    ASSERT_EQ(after.rows.size(), 150u);
    for (std::size_t row = 0; row < 119; ++row) {
        ASSERT_EQ(with_change.rows[row], before.rows[row]) << "tick " << row + 1;
    }
    // From its tick on, each control reads what the new set-up reads from the start.
    for (std::size_t row = 119; row < 150; ++row) {
        SCOPED_TRACE("tick " + std::to_string(row + 1));
        for (const char* control : {"aileron", "elevator", "throttle"}) {
            EXPECT_EQ(with_change.field(row, control), after.field(row, control)) << control;
        }
    }
    const std::vector<ExpectedField> fields = {
        {"the centre reads the centred stick", 120, "aileron", "0"},
        {"the device chosen again: its open throttle held closed", 120, "throttle", "0"},
        {"the low ends", 130, "aileron", "1"},
        {"the low ends, reversed: closed", 130, "throttle", "0"},
        {"the high ends", 140, "aileron", "-1"},
        {"the high ends, reversed: full", 140, "throttle", "1"},
    };
    expect_fields(with_change, fields);
    EXPECT_NE(before.field(119, "aileron"), "0");
    EXPECT_NE(before.field(119, "elevator"), after.field(119, "elevator"));

    const std::string text = read_file(recording);
    EXPECT_NE(text.find("\n120 joystick-setup\n"), std::string::npos);
    const ToolRun check = run_avilo({"check", recording});
    EXPECT_EQ(check.exit_status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out, "150 ticks, all 2 checkpoints match\n");
    // The recording replays to the flight it recorded.
    const ToolRun replay = run_avilo({"fly", "--input", recording});
    EXPECT_EQ(replay.exit_status, 0) << replay.err;
    EXPECT_EQ(replay.out, changed.out);
}

// Each way of naming the file finds it: the stick rests at the centre of the file's aileron, so
// the flight reads 0 only when the set-up is the file's.
TEST_F(ScriptControlsTest, TheFileIsNamedFromTheScriptsFolderUnlessAbsolute) {
    const std::string set_up = "[any]\naileron_min=-20000\naileron_centre=1200\naileron_max=22000\n";
    const std::string stick = "joystick 3 2\n1 stick 1200 0 0 0 0\n";
    struct Case {
        const char* name;
        std::string script;  // its name in the folder
        std::string line;    // the controls line's file
        std::string file;    // where the file lies in the folder
        bool from_folder;    // the tool runs in the folder and is given the script's bare name
    };
    const Case cases[] = {
        {"beside the script", "s1.txt", "c1.ini", "c1.ini", false},
        {"in a folder below it", "s2.txt", "set-ups/c2.ini", "set-ups/c2.ini", false},
        {"up and into another folder", "scripts/s3.txt", "../set-ups/c3.ini", "set-ups/c3.ini", false},
        {"absolute", "scripts/s4.txt", folder_ + "/elsewhere/c4.ini", "elsewhere/c4.ini", false},
        {"a script named without a folder: the current one", "s5.txt", "c5.ini", "c5.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.file, set_up);
        const std::string script = put(c.script, stick + "1 controls " + c.line + "\n");
        const ToolRun run = c.from_folder
                                ? run_shell("cd '" + folder_ + "' && avilo fly --ticks 1 --input " + c.script)
                                : run_avilo({"fly", "--ticks", "1", "--input", script});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(parse_csv(run.out).field(0, "aileron"), "0");
    }
}

// A file that lines name in two ways and by a link is read once, before the flight: its warning
// comes once, and each line sets it up again.
TEST_F(ScriptControlsTest, AFileNamedByManyLinesIsReadOnce) {
    const std::string set_up = put("set-ups/damaged.ini", short_travel + "a line of no key\n");
    ASSERT_EQ(symlink("set-ups/damaged.ini", (folder_ + "/link.ini").c_str()), 0);
    const std::string script = put("s.txt", "joystick 3 2\n5 controls set-ups/damaged.ini\n"
                                            "6 controls set-ups/../set-ups/damaged.ini\n7 controls link.ini\n");
    const std::string recording = folder_ + "/flight.rec";
    const ToolRun run = run_avilo({"fly", "--ticks", "8", "--input", script, "--record", recording});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "warning: " + set_up + ":4: is not a key=value line\n");
    const std::string text = read_file(recording);
    for (const char* line : {"\n5 joystick-setup\n", "\n6 joystick-setup\n", "\n7 joystick-setup\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// A file that cannot be opened is the script's error at its line, before anything flies; a FIFO
// is never opened, so the run ends at once.
TEST_F(ScriptControlsTest, AFileThatCannotBeOpenedIsTheScriptsErrorAtItsLine) {
    const std::string fifo = folder_ + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    put("good.ini", short_travel);
    put("folder/kept.ini", short_travel);
    struct Case {
        const char* name;
        std::string lines;
        int line;          // of the error
        std::string shown;  // the file as the error names it
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "5 controls no-such.ini\n", 3, folder_ + "/no-such.ini", "No such file or directory"},
        {"a folder", "5 controls folder\n", 3, folder_ + "/folder", "Is a directory"},
        {"a FIFO", "5 controls fifo.ini\n", 3, fifo, "not a regular file"},
        {"a device", "5 controls /dev/zero\n", 3, "/dev/zero", "not a regular file"},
        {"a name with bytes a message cannot show", "5 controls n\x01o\xe9.ini\n", 3, folder_ + "/n\\x01o\\xe9.ini",
         "No such file or directory"},
        {"the second of two, the first good", "5 controls good.ini\n9 controls gone/good.ini\n", 4,
         folder_ + "/gone/good.ini", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script = put("bad.txt", "joystick 3 2\n1 stick 0 0 0 0 0\n" + c.lines);
        RunOptions options;
        options.seconds = 60;
        const ToolRun run = run_avilo({"fly", "--ticks", "10", "--input", script}, options);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, "avilo: " + script + ":" + std::to_string(c.line) + ": cannot open controls file '" +
                               c.shown + "': " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace avilo::testing
