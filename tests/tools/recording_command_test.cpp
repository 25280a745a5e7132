// Flight recordings through the built tool: a scripted flight recorded with fly --record is
// verified by check and replayed by fly --input to the same CSV; a recording changed in one
// place differs from its replay at the right tick; a recording cut short is checked as far as
// it goes; a hostile recording gives status 2 and one line, never a signal; a recording is never
// written over a FIFO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "reliability/hostile_bytes.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

using namespace std::string_literals;

// The trainer takes off, climbs, is trimmed, restarted from the menu and by its key, zoomed.
const char* const keys_script =
    "1 key s\n"
    "30 elevator -1\n"
    "60 key 2222\n"
    "90 restart\n"
    "95 key s\n"
    "130 key 22i\n"
    "131 key s+-\n"
    "150 throttle 0.5\n";

// The elevator trimmed and centred by its key, twice; the pause key between, which does nothing to
// the flight.
const char* const centring_script =
    "1 key s\n"
    "2 key 2222\n"
    "50 key 0\n"
    "60 key 8p\n"
    "120 key 0P\n";

// A joystick flies: the keys j and i make reads and a relaunch between the ticks (several calls of
// the joystick layer before one tick), the stick moves, goes away and comes back.
const char* const joystick_script =
    "joystick 3 2\n"
    "1 stick 0 -20000 -32768 0 0\n"
    "40 key jj\n"
    "41 key i\n"
    "60 stick 16384 -20000 -32768 1 0\n"
    "90 unplug\n"
    "95 key jj\n"
    "110 plug\n"
    "111 key j\n"
    "150 stick 0 -20000 -32768 0 0\n";

// A transmitter that a gamepad replaces in flight: new capabilities in the middle of a tick.
const char* const hot_plug_script =
    "joystick 8 2\n"
    "1 axis 0 -26214\n"
    "10 axis 0 26214\n"
    "10 axis 2 26214\n"
    "120 plug 6 15 gamepad\n"
    "120 axis 5 32767\n"
    "120 axis 3 20000\n";

struct Flight {
    int status = -1;
    std::string csv;
    std::string recording;
    std::string err;
};

class RecordingCommandTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }

    std::string file(const std::string& text) { return files_.write(text); }

    // avilo fly with these arguments and --record; the CSV and the recording it gave.
    Flight record(std::vector<std::string> arguments) {
        const std::string path = file("");
        arguments.insert(arguments.begin(), "fly");
        arguments.insert(arguments.end(), {"--record", path});
        const ToolRun run = run_avilo(arguments);
        return Flight{run.exit_status, run.out, read_file(path), run.err};
    }

    // The recording of a scripted flight of the built-in trainer, for the tests that change one.
    std::string keys_recording(int ticks = 250) {
        const Flight flight = record({"--ticks", std::to_string(ticks), "--input", file(keys_script)});
        EXPECT_EQ(flight.status, 0) << flight.err;
        return flight.recording;
    }

private:
    TemporaryFiles files_;
};

// The text with its first `from` replaced by `to`; the test fails when there is none.
std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The text without the whole line that starts with `start`.
std::string without_line(const std::string& text, const std::string& start) {
    const std::size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at + 1) + text.substr(text.find('\n', at + 1) + 1);
}

// The text before the whole line that starts with `start`.
std::string up_to(const std::string& text, const std::string& start) {
    const std::size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    return text.substr(0, at + 1);
}

// The text with the first hash digit after `start` changed.
std::string hash_changed(std::string text, const std::string& start) {
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    if (at != std::string::npos) {
        char& digit = text[at + start.size()];
        digit = digit == '0' ? '1' : '0';
    }
    return text;
}

// The number of the line of the text that starts with `start`, from 1.
int line_of(const std::string& text, const std::string& start) {
    const std::size_t at = ("\n" + text).find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

TEST_F(RecordingCommandTest, AScriptedFlightsRecordingChecksAndReplaysToTheSameRows) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;  // of fly; "@script" stands for the script's file
        const char* script;
        bool needs_joystick;
        const char* ticks_line;  // what check prints
    };
    const std::string controls = source_path("tests/tools/scripts/transmitter_taer.ini");
    const Case cases[] = {
        {"keys, controls and restarts", {"--ticks", "250", "--input", "@script"}, keys_script, false,
         "250 ticks, all 3 checkpoints match\n"},
        {"a plane file, two steps a tick, a row a tick",
         {"--plane", "data/glider.pla", "--ticks", "120", "--moves", "2", "--every", "tick", "--input", "@script"},
         keys_script, false, "120 ticks, all 2 checkpoints match\n"},
        {"ends on a checkpoint's tick, with the scene", {"--ticks", "200", "--scene", "--input", "@script"},
         keys_script, false, "200 ticks, all 3 checkpoints match\n"},
        {"no ticks at all", {"--ticks", "0"}, nullptr, false, "0 ticks, the 1 checkpoint matches\n"},
        {"no steps", {"--ticks", "120", "--moves", "0", "--input", "@script"}, keys_script, false,
         "120 ticks, all 2 checkpoints match\n"},
        {"the elevator centred by its key, and the pause key",
         {"--ticks", "250", "--input", "@script"}, centring_script, false, "250 ticks, all 3 checkpoints match\n"},
        {"a joystick, its keys, unplugged and plugged", {"--ticks", "220", "--input", "@script"}, joystick_script,
         true, "220 ticks, all 3 checkpoints match\n"},
        {"a transmitter replaced by a gamepad",
         {"--ticks", "150", "--every", "tick", "--input", "@script", "--controls", controls}, hot_plug_script, true,
         "150 ticks, all 2 checkpoints match\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_joystick && !AVILO_TOOL_HAS_JOYSTICK) {
            continue;  // the script's joystick needs SDL; the replay would not
        }
        std::vector<std::string> arguments;
        std::vector<std::string> rows;  // the options that shape the rows, for the replay
        for (std::size_t i = 0; i < c.arguments.size(); ++i) {
            arguments.push_back(c.arguments[i] == "@script" ? file(c.script) : c.arguments[i]);
            if (c.arguments[i] == "--scene") {
                rows.push_back("--scene");
            }
            if (c.arguments[i] == "--every") {
                rows.insert(rows.end(), {"--every", c.arguments[i + 1]});
            }
        }
        const Flight flight = record(arguments);
        ASSERT_EQ(flight.status, 0) << flight.err;
        std::vector<std::string> plain{"fly"};
        plain.insert(plain.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(flight.csv, run_avilo(plain).out) << "recording changes nothing in the flight";

        const std::string recording = file(flight.recording);
        const ToolRun check = run_avilo({"check", recording});
        EXPECT_EQ(check.exit_status, 0) << check.err;
        EXPECT_EQ(check.out, c.ticks_line);
        EXPECT_EQ(check.err, "");

        std::vector<std::string> replay{"fly", "--input", recording};
        replay.insert(replay.end(), rows.begin(), rows.end());
        const ToolRun replayed = run_avilo(replay);
        EXPECT_EQ(replayed.exit_status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, flight.csv);

        // A replay recorded again is the same recording, byte for byte.
        replay.erase(replay.begin());
        EXPECT_EQ(record(replay).recording, flight.recording);
    }
}

TEST_F(RecordingCommandTest, TheCentringKeyIsRecordedAsTheElevatorItSets) {
    const Flight flight = record({"--ticks", "130", "--every", "tick", "--input", file(centring_script)});
    ASSERT_EQ(flight.status, 0) << flight.err;
    EXPECT_NE(flight.recording.find("\n50 elevator 0\n"), std::string::npos) << flight.recording;
    EXPECT_NE(flight.recording.find("\n120 elevator 0\n120 key P\n"), std::string::npos) << flight.recording;
    EXPECT_EQ(flight.recording.find(" key 0"), std::string::npos) << flight.recording;
}

// A recording written before the centring key did anything, in which the pilot typed it at ticks
// 50 and 120 with the elevator trimmed: its replay passes the key by, as its flight did.
TEST_F(RecordingCommandTest, ARecordingFromBeforeTheCentringKeyReplaysExactly) {
    const std::string old = source_path("tests/tools/recordings/centring_key_before_it_centred.avf");
    ASSERT_NE(read_file(old).find("\n50 key 0\n"), std::string::npos);
    const ToolRun check = run_avilo({"check", old});
    EXPECT_EQ(check.exit_status, 0) << check.err;
    EXPECT_EQ(check.out, "250 ticks, all 3 checkpoints match\n");
    // Recorded again it is the same recording, its key records included.
    EXPECT_EQ(record({"--input", old}).recording, read_file(old));
}

TEST_F(RecordingCommandTest, AChangeInOnePlaceDiffersAtTheFirstCheckpointAfterIt) {
    // Each row replaces the first `from` by `to`, or without `to` changes the hash after `from`.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* first_tick;
        bool needs_joystick = false;
    };
    const Case cases[] = {
        // '5' is 0x35 and '4' 0x34: the thrust 0.0035 becomes 0.0034, which the start-up shows.
        {"one bit of the plane bytes", " 0.0035\\s", " 0.0034\\s", "0"},
        {"an event one tick later", "\n95 key s\n", "\n96 key s\n", "100"},
        {"an event gone", "\n131 key +\n", "\n", "200"},
        {"an event after the last tick", "\n240 end ", "\n241 key +\n240 end ", "240"},
        {"a checkpoint's hash", "\n100 checkpoint ", nullptr, "100"},
        {"the end's hash", "\n240 end ", nullptr, "240"},
        {"one reading", "\n60 read 1 49152 ", "\n60 read 1 0 ", "100", true},
        {"a reading one tick later", "\n150 read 1 ", "\n151 read 1 ", "200", true},
        // The replay's joystick stays off, so the reads of tick 150 are not made.
        {"the read of the key j gone", "\n111 read 1 49152 12768 0 1 1\n", "\n", "150", true},
        {"the calibration's capabilities gone", "\n0 caps 2 0 65535 0 65535 0 65535 3 1\n", "\n", "0", true},
        {"a call that the replay makes otherwise", "\n60 read", "\n50 caps 1 none\n60 read", "50", true},
        // The set-up's OK calibrates again, and its call for the capabilities has a line of its own.
        {"a joystick set-up without its calibration's call", "\n60 read", "\n50 joystick-setup\n60 read", "50", true},
    };
    const Flight keys = record({"--plane", "data/trner486.pla", "--ticks", "240", "--input", file(keys_script)});
    ASSERT_EQ(keys.status, 0) << keys.err;
    Flight stick;
    if (AVILO_TOOL_HAS_JOYSTICK) {
        stick = record({"--ticks", "240", "--input", file(joystick_script)});
        ASSERT_EQ(stick.status, 0) << stick.err;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_joystick && !AVILO_TOOL_HAS_JOYSTICK) {
            continue;
        }
        const std::string& recording = c.needs_joystick ? stick.recording : keys.recording;
        const std::string changed =
            c.to != nullptr ? replaced(recording, c.from, c.to) : hash_changed(recording, c.from);
        const ToolRun run = run_avilo({"check", file(changed)});
        EXPECT_EQ(run.exit_status, 3) << run.err;
        EXPECT_EQ(run.out, std::string("The replay differs from the recording at tick ") + c.first_tick + "\n");
        EXPECT_EQ(run.err, "");
        const std::string path = file(changed);
        const ToolRun fly = run_avilo({"fly", "--input", path, "--every", "tick"});
        EXPECT_EQ(fly.exit_status, 3);
        EXPECT_EQ(fly.err, "avilo: " + path + ": The replay differs from the recording at tick " + c.first_tick + "\n");
    }
}

// A recording that stops without its end, as a program that crashed leaves it after a whole
// line and a power cut anywhere, replays and is checked as far as its whole lines go.
TEST_F(RecordingCommandTest, AnUnfinishedRecordingIsCheckedAsFarAsItGoes) {
    const std::string good = keys_recording(150);
    const std::size_t end = good.find("150 end");
    const std::string crashed = "the recording stops without its end line, as a program that stopped before its end "
                                "leaves it\n";
    const auto cut_in = [&](const std::string& text) {
        return "the recording stops without its end line, in the middle of line " +
               std::to_string(line_of(good, text)) + ", which is left out, as a power cut may leave it\n";
    };
    struct Case {
        const char* name;
        std::string text;
        std::string out;
    };
    const Case cases[] = {
        {"after a whole line", good.substr(0, end), "150 ticks, all 2 checkpoints match; " + crashed},
        {"after the start-up's checkpoint", up_to(good, "1 key s"),
         "0 ticks, the 1 checkpoint matches; " + crashed},
        // The throttle's line of tick 150 is left out, so the replay ends with the records of tick 131.
        {"in the line before the end", good.substr(0, end - 4),
         "131 ticks, all 2 checkpoints match; " + cut_in("150 throttle")},
        {"before the line feed of the line before the end", good.substr(0, end - 1),
         "131 ticks, all 2 checkpoints match; " + cut_in("150 throttle")},
        {"in a key, which may have been one of several", good.substr(0, good.find("130 key 2") + 7),
         "100 ticks, all 2 checkpoints match; " + cut_in("130 key 2")},
        {"in the end's hash", good.substr(0, end + 12), "150 ticks, all 2 checkpoints match; " + cut_in("150 end")},
        {"after the end's hash", good.substr(0, end + 24), "150 ticks, all 2 checkpoints match\n"},
        {"in the comment after the end", good.substr(0, good.size() - 10), "150 ticks, all 2 checkpoints match\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.text);
        const ToolRun check = run_avilo({"check", path});
        EXPECT_EQ(check.exit_status, 0);
        EXPECT_EQ(check.out, c.out);
        EXPECT_EQ(check.err, "");
        const ToolRun fly = run_avilo({"fly", "--input", path, "--every", "tick"});
        EXPECT_EQ(fly.exit_status, 0) << fly.err;
        EXPECT_EQ(std::count(fly.out.begin(), fly.out.end(), '\n'), std::stoi(c.out) + 1) << "a row a tick";
    }
}

TEST_F(RecordingCommandTest, AHostileRecordingGivesStatusTwoAndOneLine) {
    const std::string good = keys_recording(150);
    const std::string header_end = "page_flip 0\n";
    const std::string header = good.substr(0, good.find(header_end) + header_end.size());
    struct Case {
        const char* name;
        std::string text;
        int line;            // of the message; 0: the last line of the text
        std::string reason;
        bool flies = false;  // a script to fly, which only check refuses
    };
    const int lines = line_of(good, "150 end") + 1;
    const std::string no_weather = without_line(good, "weather");
    const Case cases[] = {
        {"empty", "", 1, "not a flight recording: its first line does not start with 'avilo-recording'", true},
        {"a script", "1 key s\n", 1, "not a flight recording: its first line does not start with 'avilo-recording'",
         true},
        {"binary", bytes_0_to_255(), 1, "NUL byte"},
        {"binary after the format line", "avilo-recording 1\n" + bytes_0_to_255(), 2, "NUL byte"},
        {"another version", replaced(good, "avilo-recording 1", "avilo-recording 2"), 1,
         "a recording of format version 2; this program reads version 1"},
        {"no version", "avilo-recording\n", 1, "the format line needs the format's version, as in 'avilo-recording 1'"},
        {"truncated in the header", good.substr(0, good.find("joy_x_range")), 0,
         "the header has no 'joy_x_range' line"},
        {"cut in the middle of a header line", good.substr(0, good.find("joy_x_range") + 5),
         line_of(good, "joy_x_range"),
         "the header has no 'joy_x_range' line (the file ends in the middle of line " +
             std::to_string(line_of(good, "joy_x_range")) + ", which is left out)"},
        {"stops before the start-up's checkpoint", good.substr(0, good.find("0 checkpoint")), 0,
         "the recording stops before the checkpoint of tick 0, the end of the start-up: it holds no flight to "
         "replay"},
        {"cut in the start-up's checkpoint", good.substr(0, good.find("0 checkpoint") + 20),
         line_of(good, "0 checkpoint"),
         "the recording stops before the checkpoint of tick 0, the end of the start-up: it holds no flight to "
         "replay (the file ends in the middle of line " + std::to_string(line_of(good, "0 checkpoint")) +
             ", which is left out)"},
        {"a line over 1 MiB", header + "1 key " + std::string(1 << 20, 's') + "\n", line_of(header, "page_flip") + 1,
         "line too long"},
        {"plane bytes beyond 4096", replaced(header, "plane built-in\n", "plane file x\nplane-bytes 4097 x\n"), 6,
         "'plane-bytes' needs the count of bytes, a whole number from 0 to 4096, and then the bytes"},
        {"plane bytes that do not match their count",
         replaced(header, "plane built-in\n", "plane file x\nplane-bytes 3 ab\n"), 6,
         "'plane-bytes' says 3 bytes, and its text holds 2"},
        {"a bad escape in the plane bytes", replaced(header, "plane built-in\n", "plane file x\nplane-bytes 1 \\q\n"),
         6, "plane bytes: unknown escape in the text (use \\s, \\e, \\n, \\xHH or \\\\)"},
        {"a bad escape in a key", replaced(good, "95 key s", "95 key \\x4"), line_of(good, "95 key s"),
         "key text: \\x needs two hexadecimal digits"},
        {"a header line missing", no_weather, line_of(no_weather, "0 read"), "the header has no 'weather' line"},
        {"a header line twice", replaced(good, "page_flip 0\n", "page_flip 0\npage_flip 1\n"),
         line_of(good, "page_flip") + 1, "a second 'page_flip' line"},
        {"an unknown header line", replaced(good, "page_flip 0\n", "page_flip 0\nwind 5\n"),
         line_of(good, "page_flip") + 1,
         "unknown header line 'wind' (known: plane, plane-bytes, moves_per_frame, frame_period_ms, joy_x_range, "
         "joy_y_range, weather, page_flip, air, task)"},
        {"a second air line", replaced(good, "page_flip 0\n", "page_flip 0\nair wind_speed 5\nair gusts 1\n"),
         line_of(good, "page_flip") + 2, "a second 'air' line"},
        {"an air key without its value", replaced(good, "page_flip 0\n", "page_flip 0\nair wind_speed 5 gusts\n"),
         line_of(good, "page_flip") + 1,
         "'air' needs each key followed by its value (keys: wind_speed, wind_from, gusts, turbulence, thermals, "
         "thermal_strength, thermal_size, air_seed)"},
        {"an unknown air key", replaced(good, "95 key s", "95 air wind 5"), line_of(good, "95 key s"),
         "unknown air key 'wind' (known: wind_speed, wind_from, gusts, turbulence, thermals, thermal_strength, "
         "thermal_size, air_seed)"},
        {"an air key twice", replaced(good, "95 key s", "95 air gusts 1 gusts 2"), line_of(good, "95 key s"),
         "a second 'gusts' in the air line"},
        {"a decimal comma in the air", replaced(good, "95 key s", "95 air wind_speed 2,5"), line_of(good, "95 key s"),
         "wind_speed value '2,5' is not a finite decimal number"},
        {"an infinite wind", replaced(good, "page_flip 0\n", "page_flip 0\nair wind_speed inf\n"),
         line_of(good, "page_flip") + 1, "wind_speed value 'inf' is not a finite decimal number"},
        {"a seed beyond 32 bits", replaced(good, "95 key s", "95 air air_seed 4294967296"), line_of(good, "95 key s"),
         "air_seed value '4294967296' is not a whole number of 32 bits"},
        {"the air changed in the start-up", replaced(good, "0 checkpoint", "0 air wind_speed 5\n0 checkpoint"),
         line_of(good, "0 checkpoint"), "tick 0 is the start-up: it holds only read, caps, plug and unplug lines"},
        {"events out of order", replaced(good, "95 key s\n", "95 key s\n94 key s\n"), line_of(good, "95 key s") + 1,
         "tick 94 comes after tick 95: the records are out of order"},
        {"an event before the checkpoint of a tick before it",
         replaced(good, "100 checkpoint", "101 key s\n100 checkpoint"), line_of(good, "100 checkpoint"),
         "the checkpoint of tick 100 is missing before tick 101 (a recording has one every 100 ticks)"},
        {"an event of a tick already checked", replaced(good, "130 key", "100 key s\n130 key"),
         line_of(good, "130 key"), "tick 100 comes after the checkpoint of tick 100"},
        {"a tick beyond 2^31", replaced(good, "131 key s", "2147483648 key s"), line_of(good, "131 key s"),
         "tick '2147483648' is not a whole number from 0 to 2147483647"},
        {"steps a tick that no replay could fly", replaced(good, "moves_per_frame 1\n", "moves_per_frame 2147483647\n"),
         line_of(good, "1 key s"),
         "tick 1 at moves_per_frame 2147483647 is past the 1073741824 flight steps a recording may fly (ticks times "
         "moves_per_frame)"},
        {"a checkpoint missing", without_line(good, "100 checkpoint"), line_of(good, "130 key") - 1,
         "the checkpoint of tick 100 is missing before tick 130 (a recording has one every 100 ticks)"},
        {"a checkpoint missing before the end", up_to(good, "100 checkpoint") + good.substr(good.find("150 end")),
         line_of(good, "100 checkpoint"), "the checkpoint of tick 100 is missing before the end"},
        // Without its checkpoints after the start-up, the events could be anything: nothing checks them.
        {"every checkpoint after the start-up gone, and the keys changed",
         replaced(up_to(without_line(good, "100 checkpoint"), "150 end"), "\n131 key s", "\n131 key 8"),
         line_of(good, "130 key") - 1,
         "the checkpoint of tick 100 is missing before tick 130 (a recording has one every 100 ticks)"},
        {"an unfinished recording's key a quarter of an hour of flight after its only checkpoint",
         up_to(good, "1 key s") + "1073741824 key s\n", line_of(good, "1 key s"),
         "the checkpoint of tick 100 is missing before tick 1073741824 (a recording has one every 100 ticks)"},
        {"a line after the end", good + "151 key s\n", lines + 1, "a line after the end line"},
        {"a key before the start-up's checkpoint", replaced(good, "0 checkpoint", "0 key s\n0 checkpoint"),
         line_of(good, "0 checkpoint"), "tick 0 is the start-up: it holds only read, caps, plug and unplug lines"},
        {"calls out of order", replaced(good, "0 checkpoint", "0 read 4 fail\n0 read 3 fail\n0 checkpoint"),
         line_of(good, "0 checkpoint") + 1, "call 3 of tick 0 comes after call 4"},
        {"a value after the joystick set-up", replaced(good, "95 key s", "95 joystick-setup 1"), line_of(good, "95 key s"),
         "'joystick-setup' takes no value"},
        {"the joystick set-up in the start-up", replaced(good, "0 checkpoint", "0 joystick-setup\n0 checkpoint"),
         line_of(good, "0 checkpoint"), "tick 0 is the start-up: it holds only read, caps, plug and unplug lines"},
        {"an unknown command", replaced(good, "95 key s", "95 rudder 1"), line_of(good, "95 key s"),
         "unknown command 'rudder' (known: key, restart, auto-zoom, air, throttle, elevator, aileron, joystick-setup, read, "
         "caps, plug, unplug, checkpoint, end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.text);
        int line = c.line;
        if (line == 0) {
            line = 0;
            for (const char ch : c.text) {
                line += ch == '\n' ? 1 : 0;
            }
        }
        const std::string message = "avilo: " + path + ":" + std::to_string(line) + ": " + c.reason + "\n";
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{"check", path},
                                                          std::vector<std::string>{"fly", "--input", path}}) {
            const ToolRun run = run_avilo(arguments, RunOptions{-1, false, 20});
            if (c.flies && arguments[0] == "fly") {
                EXPECT_EQ(run.exit_status, 0) << run.err;
                continue;
            }
            EXPECT_EQ(run.exit_status, 2) << arguments[0];
            EXPECT_EQ(run.err, message) << arguments[0];
            EXPECT_EQ(run.out, "");
        }
    }
}

// What follows a first line that cannot begin a recording is never read, and a recording holds
// few lines without a record: check refuses a pipe that a thread of the test feeds without end
// at the first line that tells it is no recording.
TEST_F(RecordingCommandTest, AnEndlessStreamThatIsNoRecordingIsRefusedAtTheLineThatTellsIt) {
    struct Case {
        const char* name;
        std::string first;  // written once, before the lines without end
        std::string line;
        int refused_line;
        std::string reason;
    };
    const std::string not_recording = "not a flight recording: its first line does not start with 'avilo-recording'";
    const std::string start_up = keys_recording(0);
    const std::string no_more = "too many comment and blank lines: a recording holds at most 1024 more of them "
                                "than records";
    const Case cases[] = {
        {"comment lines", "", "# comment\n", 1, not_recording},
        {"blank lines", "", "\n", 1, not_recording},
        {"a script's lines", "", "1 key s\n", 1, not_recording},
        {"comment lines after a format line", "avilo-recording 1\n", "# comment\n", 1026, no_more},
        {"blank lines after a start-up", up_to(start_up, "0 end"), "\n", line_of(start_up, "0 end") + 1024, no_more},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2] = {-1, -1};
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::fcntl(ends[1], F_SETFD, FD_CLOEXEC), 0);  // the tool inherits only the reading end
        std::atomic<bool> stop{false};
        std::thread feeder([&] {
            // Once nobody reads, a write fails with EPIPE instead of raising SIGPIPE.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            std::string chunk = c.first;
            while (chunk.size() < 65536) {
                chunk += c.line;
            }
            for (std::size_t from = 0; !stop && ::write(ends[1], chunk.data() + from, chunk.size() - from) > 0;
                 from = c.first.size()) {
            }
        });
        const std::string path = "/dev/fd/" + std::to_string(ends[0]);
        const ToolRun run = run_avilo({"check", path}, RunOptions{-1, false, 60});
        stop = true;
        ::close(ends[0]);  // wakes the feeder if the pipe is full
        feeder.join();
        ::close(ends[1]);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, "avilo: " + path + ":" + std::to_string(c.refused_line) + ": " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(RecordingCommandTest, ARecordingBringsItsOwnPlaneSettingsAndTicks) {
    const std::string recording = file(keys_recording(30));
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* option;
    };
    const Case cases[] = {
        {"plane", {"--plane", "data/racer.pla"}, "--plane"},
        {"ticks", {"--ticks", "30"}, "--ticks"},
        {"moves", {"--moves", "1"}, "--moves"},
        {"controls", {"--controls", "tests/tools/scripts/transmitter_taer.ini"}, "--controls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"fly", "--input", recording};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_avilo(arguments);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, "avilo: " + recording + ": a flight recording flies its own plane, settings and ticks, so " +
                               c.option + " does not go with it\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(RecordingCommandTest, ARecordingThatCannotBeReadOrWrittenGivesStatusOne) {
    const ToolRun missing = run_avilo({"check", "no/such/flight.rec"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err, "avilo: cannot open recording 'no/such/flight.rec': No such file or directory\n");
    const ToolRun folder = run_avilo({"fly", "--ticks", "5", "--record", "/proc/avilo.rec"});
    EXPECT_EQ(folder.exit_status, 1);
    EXPECT_EQ(folder.err.rfind("avilo: cannot make a file in /proc: ", 0), 0u) << folder.err;

    // A FIFO is not replaced by the recording, nor opened, which would wait for a reader.
    const std::string fifo = file("");
    ASSERT_EQ(unlink(fifo.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ToolRun to_fifo = run_avilo({"fly", "--ticks", "50", "--record", fifo}, RunOptions{-1, false, 60});
    EXPECT_EQ(to_fifo.exit_status, 1);
    EXPECT_EQ(to_fifo.err, "avilo: cannot write '" + fifo + "': not a regular file\n");
    struct stat after {};
    ASSERT_EQ(lstat(fifo.c_str(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
}

}  // namespace
}  // namespace avilo::testing
