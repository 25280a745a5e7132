// avilo score through the built tool: the figures it prints for recordings of scripted flights
// are those a reader counts from avilo fly --input's rows of the same recording, as lines and as
// CSV; a recording that cannot be read or does not check is refused as fly --input refuses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

// The trainer lifts off and is restarted in the air from the menu, lifts off again and is
// relaunched in the air by the key i: the first step after each comes down, and lands not.
const char* const restarts_script =
    "1 key s\n"
    "30 elevator -1\n"
    "90 restart\n"
    "95 key s\n"
    "125 elevator -1\n"
    "160 key i\n"
    "161 key s\n";

struct Figures {
    std::string flight_time;
    int landings = 0;
    int crashes = 0;
    std::string highest_altitude;
};

// The ticks before which the recording relaunched the model: File, Restart and the key i.
std::set<std::uint32_t> relaunch_ticks(const std::string& recording) {
    std::set<std::uint32_t> ticks;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::uint32_t tick = 0;
        std::string word;
        std::string text;
        if (!(words >> tick >> word)) {
            continue;
        }
        const bool key_i = word == "key" && words >> text && (text == "i" || text == "I");
        if (word == "restart" || key_i) {
            ticks.insert(tick);
        }
    }
    return ticks;
}

// The figures as the manual defines them, counted from the rows of fly --input RECORDING: each
// row is one step, and the first step of tick 1 or of a tick the recording relaunched before
// follows a launch, which clears the crash.
Figures counted_from_rows(const CsvTable& rows, const std::set<std::uint32_t>& relaunched, int period_ms) {
    Figures figures;
    int highest = 0;
    std::string airborne_before;
    std::string crashed_before;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        const auto tick = static_cast<std::uint32_t>(rows.number(i, "tick"));
        const bool launched = i == 0 || (rows.field(i, "step") == "1" && relaunched.count(tick) != 0);
        const std::string airborne = rows.field(i, "airborne");
        const std::string crashed = rows.field(i, "crashed");
        if (launched) {
            crashed_before = "0";
        }
        if (!launched && airborne_before == "1" && airborne == "0" && crashed_before == "0" && crashed == "0") {
            ++figures.landings;
        }
        if (crashed_before == "0" && crashed == "1") {
            ++figures.crashes;
        }
        const std::string text = rows.field(i, "altitude_text");
        const int altitude = std::stoi(text.substr(text.find(':') + 1));
        highest = i == 0 ? altitude : std::max(highest, altitude);
        airborne_before = airborne;
        crashed_before = crashed;
    }
    const std::size_t count = rows.rows.size();
    const auto ticks = count == 0 ? 0u : static_cast<std::uint32_t>(rows.number(count - 1, "tick"));
    const long long tenths = (static_cast<long long>(ticks) * period_ms + 50) / 100;
    figures.flight_time = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    figures.highest_altitude = rows.rows.empty() ? "none" : std::to_string(highest);
    return figures;
}

std::string lines_of(const Figures& f) {
    return "flight time: " + f.flight_time + "\nlandings: " + std::to_string(f.landings) +
           "\ncrashes: " + std::to_string(f.crashes) + "\nhighest altitude: " + f.highest_altitude + "\n";
}

std::string csv_of(const Figures& f) {
    return "flight_time,landings,crashes,highest_altitude,task,score\n" + f.flight_time + "," +
           std::to_string(f.landings) + "," + std::to_string(f.crashes) + "," +
           (f.highest_altitude == "none" ? "" : f.highest_altitude) + ",,\n";
}

// The recording with the line put before its first record, the checkpoint of tick 0's line.
std::string insert_after_header(std::string recording, const std::string& line) {
    recording.insert(recording.find("\n0 ") + 1, line);
    return recording;
}

// A number to one decimal, halves up, as the tasks' page rounds a score and a distance.
std::string tenths_text(double value) {
    const auto tenths = static_cast<long long>(std::floor(std::max(value, 0.0) * 10.0 + 0.5));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

class ScoreCommandTest : public ::testing::Test {
protected:
    // The recording that avilo fly --record writes for these arguments.
    std::string record(std::vector<std::string> arguments) {
        const std::string path = files_.write("");
        arguments.insert(arguments.begin(), "fly");
        arguments.insert(arguments.end(), {"--record", path});
        const ToolRun run = run_avilo(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        return path;
    }

    std::string file(const std::string& text) { return files_.write(text); }

private:
    TemporaryFiles files_;
};

TEST_F(ScoreCommandTest, TheFiguresAreThoseCountedFromTheReplaysRows) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // of fly --record; "@script" is the script below
        const char* script;                  // or, without arguments, a shipped recording
        int landings;  // what the flight was flown to give
        int crashes;
    };
    const Case cases[] = {
        {"the glider's circuit lands",
         {"--plane", "data/glider.pla", "--ticks", "750", "--input", "tests/tools/scripts/glider_circuit.txt"},
         nullptr, 1, 0},
        {"the trainer's circuit lands",
         {"--ticks", "900", "--input", "tests/tools/scripts/trainer_circuit.txt"}, nullptr, 1, 0},
        {"the racer's circuit, three steps a tick",
         {"--plane", "data/racer.pla", "--ticks", "400", "--moves", "3", "--input",
          "tests/tools/scripts/racer_circuit.txt"},
         nullptr, -1, -1},
        {"a crash and a relaunch by the key i",
         {"--ticks", "140", "--input", "tests/tools/golden/crash_and_restart.txt"}, nullptr, 0, 1},
        {"restarts in the air are no landings", {"--ticks", "250", "--input", "@script"}, restarts_script, 0, 0},
        {"no tick at all", {"--ticks", "0"}, nullptr, 0, 0},
        {"the window's recording of a circuit flown by hand", {}, "docs/trainer_circuit.avf", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            if (argument == "@script") {
                argument = file(c.script);
            }
        }
        const std::string recording = arguments.empty() ? source_path(c.script) : record(arguments);
        const ToolRun rows = run_avilo({"fly", "--input", recording});
        ASSERT_EQ(rows.exit_status, 0) << rows.err;
        const Figures counted = counted_from_rows(parse_csv(rows.out), relaunch_ticks(read_file(recording)), 30);
        if (c.landings >= 0) {
            EXPECT_EQ(counted.landings, c.landings);
            EXPECT_EQ(counted.crashes, c.crashes);
        }

        const ToolRun score = run_avilo({"score", recording});
        EXPECT_EQ(score.exit_status, 0) << score.err;
        EXPECT_EQ(score.out, lines_of(counted));
        const ToolRun csv = run_avilo({"score", "--csv", recording});
        EXPECT_EQ(csv.exit_status, 0) << csv.err;
        EXPECT_EQ(csv.out, csv_of(counted));
    }
}

TEST_F(ScoreCommandTest, ARecordingThatCannotBeReadOrDoesNotCheckIsRefusedAsFlyRefusesIt) {
    const std::string good = read_file(record({"--ticks", "250", "--input", file(restarts_script)}));
    ASSERT_NE(good.find("\n100 checkpoint "), std::string::npos);
    std::string changed_hash = good;
    const std::size_t hash = changed_hash.find("\n100 checkpoint ") + 16;
    changed_hash[hash] = changed_hash[hash] == '0' ? '1' : '0';
    std::string changed_event = good;
    changed_event.replace(changed_event.find("\n30 elevator -1"), 15, "\n30 elevator -0.5");

    struct Case {
        const char* name;
        std::string path;
        int status;
        bool as_fly;  // fly --input refuses it in the same words; it flies a script, and names it so
    };
    const std::string missing = "/nonexistent/flight.avf";
    const Case cases[] = {
        {"a checkpoint's hash changed", file(changed_hash), 3, true},
        {"an event changed", file(changed_event), 3, true},
        {"a line that is no record", file(good + "251 wobble\n"), 2, true},
        {"another version", file("avilo-recording 2\n" + good.substr(good.find('\n') + 1)), 2, true},
        {"binary bytes", file(std::string("avilo-recording 1\n\x01\x02\xff", 21)), 2, true},
        {"an input script", file(restarts_script), 2, false},
        {"no such file", missing, 1, false},
        {"an unknown task", file(insert_after_header(good, "task limbo\n")), 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun score = run_avilo({"score", c.path});
        EXPECT_EQ(score.exit_status, c.status) << score.err;
        EXPECT_EQ(score.out, "");
        EXPECT_EQ(std::count(score.err.begin(), score.err.end(), '\n'), 1) << score.err;
        if (c.path == missing) {
            EXPECT_EQ(score.err, "avilo: cannot open recording '" + missing + "': No such file or directory\n");
        } else {
            EXPECT_EQ(score.err.rfind("avilo: " + c.path + ":", 0), 0u) << score.err;
        }
        if (c.as_fly) {
            const ToolRun fly = run_avilo({"fly", "--input", c.path});
            EXPECT_EQ(fly.exit_status, c.status);
            EXPECT_EQ(fly.err, score.err);
        }
    }
}

TEST_F(ScoreCommandTest, ASpotLandingScoresTheLastTouchdownCountedFromTheRows) {
    const std::string recording =
        record({"--ticks", "1500", "--task", "spot-landing", "--input", "tests/tools/scripts/spot_landing.txt"});
    EXPECT_NE(read_file(recording).find("\ntask spot-landing\n"), std::string::npos);
    const ToolRun fly = run_avilo({"fly", "--input", recording});
    ASSERT_EQ(fly.exit_status, 0) << fly.err;
    const CsvTable rows = parse_csv(fly.out);

    // The trainer launches on the runway at (4.5, -4, -1.8), its spot. The script relaunches
    // nothing, so every row after the first may touch down.
    bool reached = false;
    int touchdowns = 0;
    double distance = -1.0;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        const std::string text = rows.field(i, "altitude_text");
        reached = reached || std::stoi(text.substr(text.find(':') + 1)) >= 50;
        ASSERT_EQ(rows.field(i, "crashed"), "0");
        if (i > 0 && reached && rows.field(i - 1, "airborne") == "1" && rows.field(i, "airborne") == "0") {
            ++touchdowns;
            const double dx = static_cast<double>(std::stof(rows.field(i, "pos_x"))) - 4.5;
            const double dy = static_cast<double>(std::stof(rows.field(i, "pos_y"))) + 4.0;
            const double dz = static_cast<double>(std::stof(rows.field(i, "pos_z"))) + 1.8f;
            distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    EXPECT_EQ(touchdowns, 2) << "it bounces";
    ASSERT_GE(distance, 0.0);
    const std::string score = tenths_text(100.0 - 10.0 * distance);
    const std::string reason = "landed " + tenths_text(distance) + " from the spot";

    const ToolRun lines = run_avilo({"score", recording});
    EXPECT_EQ(lines.exit_status, 0) << lines.err;
    EXPECT_NE(lines.out.find("\nhighest altitude: "), std::string::npos);
    EXPECT_EQ(lines.out.substr(lines.out.find("score: ")), "score: " + score + " (" + reason + ")\n");
    const ToolRun csv = run_avilo({"score", "--csv", recording});
    EXPECT_EQ(csv.exit_status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(csv.out.rfind(',', csv.out.rfind(',') - 1)), ",spot-landing," + score + "\n");
}

TEST_F(ScoreCommandTest, AnUnknownTaskIsRefusedAndListsTheTasksAndARecordingKeepsItsOwn) {
    const ToolRun fly = run_avilo({"fly", "--ticks", "1", "--task", "limbo"});
    EXPECT_EQ(fly.exit_status, 2);
    EXPECT_NE(fly.err.find("unknown task 'limbo' for --task (tasks: free, spot-landing)"), std::string::npos) << fly.err;
    const std::string recording = record({"--ticks", "1"});
    const ToolRun score = run_avilo({"score", file(insert_after_header(read_file(recording), "task limbo\n"))});
    EXPECT_EQ(score.exit_status, 2);
    EXPECT_NE(score.err.find("unknown task 'limbo' (tasks: free, spot-landing)"), std::string::npos) << score.err;
    const ToolRun replay = run_avilo({"fly", "--input", recording, "--task", "spot-landing"});
    EXPECT_EQ(replay.exit_status, 2);
    EXPECT_EQ(replay.err, "avilo: " + recording +
                              ": a flight recording flies under the task its header names, so --task does not go "
                              "with it\n");
}

}  // namespace
}  // namespace avilo::testing
