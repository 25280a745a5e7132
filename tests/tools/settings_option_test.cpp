// avilo's --settings: a settings file read as the window reads its own, its flight settings and its
// air; one that cannot be opened ends the run before it flies, and still air flies as without it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "csv_table.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

const char* const windy_settings = "[config]\nmoves_per_frame=2\n[air]\nwind_speed=5\nwind_from=270\n";
// Every key of the air set.
const std::string stormy_settings = "[config]\nmoves_per_frame=2\n[air]\nwind_speed=5\nwind_from=250\ngusts=2\n"
                                    "turbulence=0.4\nthermals=5\nthermal_strength=6\nthermal_size=25\nair_seed=";

// A file that cannot be opened is status 1; one whose pace gives a command no time to go by, or a
// recording no room for its ticks, is status 2.
TEST(SettingsOptionTest, AFileThatCannotBeOpenedOrGivesNoTimeIsAnError) {
    const std::string fifo = ::testing::TempDir() + "settings_option_fifo.ini";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TemporaryFiles files;
    const std::string timeless = files.write("[config]\nframe_period_ms=0\n");
    const std::string stepless = files.write("[config]\nmoves_per_frame=0\n");
    const std::string fast = files.write("[config]\nmoves_per_frame=2147483647\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    std::vector<Case> cases = {
        {"fly, a missing file", {"fly", "--settings", "no/such.ini"}, 1,
         "avilo: cannot open settings file 'no/such.ini': No such file or directory\n"},
        {"fly, a folder", {"fly", "--settings=data"}, 1, "avilo: cannot open settings file 'data': Is a directory\n"},
        {"fly, a FIFO, which is never opened", {"fly", "--settings", fifo}, 1,
         "avilo: cannot open settings file '" + fifo + "': not a regular file\n"},
        {"report, a missing file", {"report", "--with-default", "--settings", "no/such.ini"}, 1,
         "avilo: cannot open settings file 'no/such.ini': No such file or directory\n"},
        {"report, no clock", {"report", "--with-default", "--settings", timeless}, 2,
         "avilo: " + timeless + ": frame_period_ms 0 runs no clock, so the flight has no time to go by\n"},
        {"report, no steps", {"report", "--with-default", "--settings", stepless}, 2,
         "avilo: " + stepless + ": report needs moves_per_frame of 1 or more, not 0\n"},
        {"fly --record, more steps than a recording holds", {"fly", "--settings", fast, "--record", "never.avf"}, 2,
         "avilo: " + fast + ": --record needs --ticks times --moves of at most 1073741824, the flight steps a "
         "recording may fly\n"},
    };
    if (AVILO_TOOL_HAS_RENDER) {
        for (const char* command : {"render", "plot"}) {
            cases.push_back({command, {command, "--settings", "no/such.ini", "--out", "never.png"}, 1,
                             "avilo: cannot open settings file 'no/such.ini': No such file or directory\n"});
        }
        cases.push_back({"plot, no steps", {"plot", "--settings", stepless, "--out", "never.png"}, 2,
                         "avilo: " + stepless + ": plot needs moves_per_frame of 1 or more, not 0\n"});
        cases.push_back({"render, no clock", {"render", "--settings", timeless, "--out", "never.png"}, 2,
                         "avilo: " + timeless + ": frame_period_ms 0 runs no clock, so the flight has no time to go by\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    ::unlink(fifo.c_str());
}

// A settings file of still air, as shipped, flies the flight of the tool without one, row for
// row; the file's moves_per_frame stands in for --moves, which wins over it.
TEST(SettingsOptionTest, StillAirFliesAsWithoutTheFileAndItsPaceIsTheFlights) {
    TemporaryFiles files;
    const std::string paced = files.write("[config]\nmoves_per_frame=3\n");
    const std::string plain = run_avilo({"fly", "--ticks", "20"}).out;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> without;  // the same flight without --settings
    };
    const Case cases[] = {
        {"the shipped file", {"fly", "--ticks", "20", "--settings", "data/AviloWin.ini"}, {"fly", "--ticks", "20"}},
        {"its moves_per_frame", {"fly", "--ticks", "20", "--settings", paced}, {"fly", "--ticks", "20", "--moves", "3"}},
        {"--moves over it", {"fly", "--ticks", "20", "--moves", "2", "--settings", paced},
         {"fly", "--ticks", "20", "--moves", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun with = run_avilo(c.arguments);
        EXPECT_EQ(with.exit_status, 0) << with.err;
        EXPECT_EQ(with.out, run_avilo(c.without).out);
    }
    EXPECT_EQ(run_avilo(cases[0].arguments).out, plain);
}

// In a wind the CSV has the air's velocity at the model after each step, in units per step: a
// wind of 5 from the left of the take-off run blows 0.05 a step along +x.
TEST(SettingsOptionTest, InAWindTheRowsAddTheAirsVelocity) {
    TemporaryFiles files;
    const ToolRun run = run_avilo({"fly", "--ticks", "2", "--settings", files.write(windy_settings)});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const CsvTable table = parse_csv(run.out);
    const std::vector<std::string> last(table.header.end() - 3, table.header.end());
    EXPECT_EQ(last, (std::vector<std::string>{"air_x", "air_y", "air_z"}));
    ASSERT_EQ(table.rows.size(), 4u) << "two steps a tick, from the file";
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.field(row, "air_x"), "0.0500000007");
        EXPECT_EQ(table.field(row, "air_z"), "0");
    }
    EXPECT_EQ(run_avilo({"fly", "--ticks", "2"}).out.find("air_x"), std::string::npos);
}

// render draws the file's weather and page flipping, and the options given win over the file.
TEST(SettingsOptionTest, RenderDrawsTheFilesPictureUnlessAnOptionSaysOtherwise) {
    if (!AVILO_TOOL_HAS_RENDER) {
        GTEST_SKIP() << "a tool without pictures";
    }
    TemporaryFiles files;
    const std::string clear = files.write("[config]\nweather=CLEAR\npage_flip=YES\n");
    const std::string folder = ::testing::TempDir();
    const auto picture = [&](const char* name, std::vector<std::string> options) {
        const std::string out = folder + "settings_option_" + name + ".png";
        std::vector<std::string> arguments = {"render", "--ticks", "2", "--out", out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolRun run = run_avilo(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const std::string bytes = read_file(out);
        ::unlink(out.c_str());
        return bytes;
    };
    const std::string cloudy = picture("cloudy", {});
    const std::string from_options = picture("options", {"--weather", "CLEAR", "--page-flip", "yes"});
    ASSERT_NE(cloudy, from_options);
    EXPECT_EQ(picture("file", {"--settings", clear}), from_options);
    EXPECT_EQ(picture("over", {"--settings", clear, "--weather", "CLOUDY", "--page-flip", "no"}), cloudy);
}

// A recorded flight in wind, gusts and thermals holds the file's air in its header, checks and
// replays to the same rows, which another seed changes; a recording, which holds its own settings,
// refuses --settings beside it.
TEST(SettingsOptionTest, AFlightInWindGustsAndThermalsIsRecordedWithItsAirAndReplaysExactly) {
    TemporaryFiles files;
    const std::string settings = files.write(stormy_settings + "7\n");
    const std::string recording = ::testing::TempDir() + "settings_option_windy.avf";
    const ToolRun flown = run_avilo({"fly", "--ticks", "150", "--settings", settings, "--input",
                                     "tests/tools/scripts/trainer_circuit.txt", "--record", recording});
    ASSERT_EQ(flown.exit_status, 0) << flown.err;
    const std::string text = read_file(recording);
    EXPECT_NE(text.find("\nmoves_per_frame 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nair wind_speed 5 wind_from 250 gusts 2 turbulence 0.4 thermals 5 thermal_strength 6 "
                        "thermal_size 25 air_seed 7\n"),
              std::string::npos)
        << text;
    const ToolRun check = run_avilo({"check", recording});
    EXPECT_EQ(check.exit_status, 0) << check.err;
    EXPECT_EQ(check.out, "150 ticks, all 2 checkpoints match\n");
    const ToolRun replayed = run_avilo({"fly", "--input", recording});
    EXPECT_EQ(replayed.exit_status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, flown.out);
    const ToolRun reseeded = run_avilo({"fly", "--ticks", "150", "--settings", files.write(stormy_settings + "8\n"),
                                        "--input", "tests/tools/scripts/trainer_circuit.txt"});
    EXPECT_EQ(reseeded.exit_status, 0) << reseeded.err;
    EXPECT_NE(reseeded.out, flown.out);
    EXPECT_EQ(reseeded.out.substr(0, reseeded.out.find('\n')), flown.out.substr(0, flown.out.find('\n')));
    // The Air dialog's change mid-flight, as a script makes it, is a record of its own.
    TemporaryFiles scripts;
    const std::string changed = scripts.write(read_file(source_path("tests/tools/scripts/trainer_circuit.txt")) +
                                              "90 air wind_speed 8 wind_from 90 gusts 3 thermals 2 air_seed 9\n");
    const ToolRun changing = run_avilo({"fly", "--ticks", "150", "--settings", settings, "--input", changed,
                                        "--record", recording});
    ASSERT_EQ(changing.exit_status, 0) << changing.err;
    EXPECT_NE(read_file(recording).find("\n90 air wind_speed 8 wind_from 90 gusts 3 turbulence 0 thermals 2 "
                                        "thermal_strength 4 thermal_size 20 air_seed 9\n"),
              std::string::npos);
    EXPECT_EQ(run_avilo({"check", recording}).out, "150 ticks, all 2 checkpoints match\n");
    EXPECT_EQ(run_avilo({"fly", "--input", recording}).out, changing.out);
    EXPECT_NE(changing.out, flown.out);
    const ToolRun refused = run_avilo({"fly", "--input", recording, "--settings", settings});
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_EQ(refused.err, "avilo: " + recording +
                               ": a flight recording flies its own plane, settings and ticks, so --settings does not "
                               "go with it\n");
    ::unlink(recording.c_str());
}

}  // namespace
}  // namespace avilo::testing
