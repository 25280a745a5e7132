#include "recording/flight_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/application.h"
#include "game/frame_clock.h"
#include "game/state_hash.h"
#include "platform/services.h"
#include "recording/recording_text.h"
#include "test_support/capture_sink.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "window/status_texts.h"
#include "world/recording_hooks.h"

namespace avilo {
namespace {

// The records' lines without the end's comment, so that a list of them compares as text.
std::vector<std::string> lines_of(const std::vector<FlightRecord>& records) {
    std::vector<std::string> lines;
    for (const FlightRecord& record : records) {
        std::string text;
        append_record_text(text, record);
        lines.push_back(text.substr(0, text.find('\n')));
    }
    return lines;
}

std::string hash_text(std::uint64_t hash) {
    std::string text;
    FlightRecord record;
    record.kind = RecordKind::checkpoint;
    record.hash = hash;
    append_record_text(text, record);
    return text.substr(std::string("0 checkpoint ").size(), 16);
}

class FlightRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().joystick = &stick_;
        recording_hooks.recorder = &recorder_;
    }
    void TearDown() override { testing::reset_program_state(); }

    // The program's start-up with the trainer's joystick flag on, recorded from its start.
    void start() {
        const std::string plane =
            folder_.write("stick.pla", "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n");
        plane_choice.chosen_file = plane;
        recorder_.begin();
        start_application(folder_.write("AviloWin.ini", "[config]\n"));
    }
    const std::vector<FlightRecord>& records() const { return sink_.recording.records; }

    testing::TempFolder folder_;
    testing::ScriptedJoystick stick_;
    testing::CaptureSink sink_;
    FlightRecorder recorder_{sink_};
};

TEST_F(FlightRecorderTest, EachJoystickCallIsRecordedWhereItFellWhenItsResultChanged) {
    start();
    ASSERT_EQ(sink_.begun, 1);
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::recording);
    const std::string start_hash = hash_text(state_hash());
    frame_tick(1);                      // the same read: no record
    stick_.position.x = 0;
    frame_tick(1);                      // tick 2 reads the stick full left
    char_command('j');                  // off: no read
    char_command('J');                  // on: the check reads what tick 2 read
    frame_tick(1);
    stick_.attached = false;
    frame_tick(1);                      // tick 4 fails
    stick_.attached = true;
    stick_.position.device = 2;         // another device, calibrated as it is first read
    stick_.caps.device = 2;
    stick_.caps.x_max = 255;
    frame_tick(1);
    restart_command();
    frame_tick(1);
    const std::vector<std::string> expected = {
        "0 plug",
        "0 read 1 32768 32768 32768 0 0",
        "0 caps 2 0 65535 0 65535 0 65535 3 0",
        "0 checkpoint " + start_hash,
        "2 read 1 0 32768 32768 0 0",
        "3 key j",
        "3 key J",
        "4 unplug",
        "4 read 1 fail",
        "5 plug",
        "5 read 1 0 32768 32768 0 2",
        "5 caps 2 0 255 0 65535 0 65535 3 2",
        "6 restart",
    };
    EXPECT_EQ(lines_of(records()), expected);
    EXPECT_EQ(recorder_.ticks(), 6u);
}

TEST_F(FlightRecorderTest, CheckpointsFollowTickZeroAndEveryHundredthTickAndTheEndComesLast) {
    start();
    std::vector<std::string> hashes{hash_text(state_hash())};
    for (int tick = 1; tick <= 250; ++tick) {
        frame_tick(1);
        if (tick % 100 == 0) {
            hashes.push_back(hash_text(state_hash()));
        }
    }
    char_command('+');  // after the last tick, before the end
    const std::string end_hash = hash_text(state_hash());
    recorder_.finish();
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::ended);
    std::vector<std::string> checks;
    for (const std::string& line : lines_of(records())) {
        if (line.find("checkpoint") != std::string::npos || line.find("end") != std::string::npos ||
            line.find("key") != std::string::npos) {
            checks.push_back(line);
        }
    }
    EXPECT_EQ(checks, (std::vector<std::string>{"0 checkpoint " + hashes[0], "100 checkpoint " + hashes[1],
                                                "200 checkpoint " + hashes[2], "251 key +", "250 end " + end_hash}));
    EXPECT_EQ(records().back().final_state.view_scale, aircraft_params.view_scale);
    const std::size_t ended_with = records().size();
    char_command('+');
    frame_tick(1);
    EXPECT_EQ(records().size(), ended_with) << "nothing after the end";
}

TEST_F(FlightRecorderTest, ATickCutShortLeavesNoneOfItsRecordsAndTheEndIsWhereItBegan) {
    start();
    frame_tick(1);
    char_command('s');
    const std::uint64_t before_cut = state_hash();
    stick_.position.y = 0;               // the cut tick reads it and sets the elevator
    frame_clock.frame_stop_requested.store(true);
    frame_tick(1);
    ASSERT_NE(state_hash(), before_cut) << "the cut tick polled the stick";
    recorder_.finish();
    EXPECT_EQ(recorder_.ticks(), 1u);
    const std::vector<std::string> lines = lines_of(records());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "2 key s");
    EXPECT_EQ(lines.back(), "1 end " + hash_text(before_cut));
}

TEST_F(FlightRecorderTest, ASinkThatRefusesARecordStopsTheRecording) {
    sink_.limit = 2;
    start();
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::failed);
    char_command('s');
    frame_tick(1);
    recorder_.finish();
    EXPECT_EQ(records().size(), 2u) << "nothing after the refused record";
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::failed);
}

// Once a replay has stopped, the pilot's first own input tells the sink, once: a key, the air set
// in the Air dialog, or the stick moved from where the first read after the stop found it.
TEST_F(FlightRecorderTest, AfterAReplayStopsThePilotsFirstOwnInputTellsTheSink) {
    enum class Input { key, air, stick };
    struct Case {
        const char* name;
        Input input;
    };
    for (const Case& c : {Case{"a key", Input::key}, Case{"the air", Input::air}, Case{"the stick", Input::stick}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        sink_.pilot_flew = 0;
        start();
        frame_tick(1);
        recorder_.replay_stopped();
        stick_.position.x = 0;
        frame_tick(1);  // the first read after the stop: where the stick stands
        frame_tick(1);
        EXPECT_EQ(sink_.pilot_flew, 0);
        switch (c.input) {
            case Input::key: char_command('x'); break;
            case Input::air: air_command(AirSettings{5.0, 90.0}); break;
            case Input::stick: stick_.position.x = 100; break;
        }
        frame_tick(1);
        EXPECT_EQ(sink_.pilot_flew, 1);
        char_command('s');
        stick_.position.x = 200;
        frame_tick(1);
        EXPECT_EQ(sink_.pilot_flew, 1) << "told once";
        recorder_.finish();
    }
}

// At a moves_per_frame of 2^29 a recording holds two ticks: it ends whole after the second, so
// that every reader takes it, and the window can say why the rest is not recorded.
TEST_F(FlightRecorderTest, ARecordingEndsWhereItWouldFlyMoreStepsThanAReaderTakes) {
    plane_choice.chosen_file = folder_.write("stick.pla", "0.0035\n");
    recorder_.begin();
    start_application(folder_.write("AviloWin.ini", "[config]\nmoves_per_frame=536870912\n"));
    ASSERT_EQ(most_ticks_at(536870912), 2u);
    for (int tick = 0; tick < 3; ++tick) {
        frame_tick(1);  // the steps the clock asks for are the test's
        EXPECT_EQ(recorder_.ended_at_limit(), tick >= 1);
    }
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::ended);
    ASSERT_FALSE(records().empty());
    EXPECT_EQ(records().back().kind, RecordKind::end);
    EXPECT_EQ(records().back().tick, 2u);
    EXPECT_NE(std::string(recording_limit_note).find(std::to_string(most_recorded_steps)), std::string::npos);
}

// Where a tick alone flies more steps than a recording may, the recording ends with the start-up,
// before anything of tick 1, and the reader takes it; at 2^30 steps a tick it holds one tick.
TEST_F(FlightRecorderTest, ATickOfMoreStepsThanARecordingHoldsEndsTheRecordingWithTheStartUp) {
    struct Case {
        const char* moves;
        std::uint32_t end_tick;
        std::size_t events;  // the key before the first tick, recorded or not
    };
    const Case cases[] = {
        {"1073741824", 1, 1},
        {"1073741825", 0, 0},
        {"2000000000", 0, 0},
        {"2147483647", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        testing::reset_program_state();
        platform::services().joystick = &stick_;
        recording_hooks.recorder = &recorder_;
        plane_choice.chosen_file = folder_.write("stick.pla", "0.0035\n");
        recorder_.begin();
        start_application(folder_.write("AviloWin.ini", std::string("[config]\nmoves_per_frame=") + c.moves + "\n"));
        char_command('s');
        for (int tick = 0; tick < 2; ++tick) {
            frame_tick(1);  // the steps the clock asks for are the test's
        }
        EXPECT_EQ(recorder_.state(), FlightRecorder::State::ended);
        EXPECT_TRUE(recorder_.ended_at_limit());
        EXPECT_EQ(recorder_.ticks(), c.end_tick);
        ASSERT_FALSE(records().empty());
        EXPECT_EQ(records().back().kind, RecordKind::end);
        EXPECT_EQ(records().back().tick, c.end_tick);
        EXPECT_EQ(std::count_if(records().begin(), records().end(),
                                [](const FlightRecord& r) { return r.kind == RecordKind::key; }),
                  static_cast<std::ptrdiff_t>(c.events));

        std::string text = recording_header_text(sink_.recording.header);
        for (const FlightRecord& record : records()) {
            append_record_text(text, record);
        }
        Recording read;
        const std::optional<RecordingError> error = parse_recording(text, read);
        EXPECT_FALSE(error.has_value()) << error->line << ": " << error->reason;
        EXPECT_EQ(read.ticks(), c.end_tick);
        EXPECT_FALSE(read.unfinished);
    }
}

TEST_F(FlightRecorderTest, OpeningAnotherPlaneEndsTheRecordingAndBeginsTheNewPlanes) {
    start();
    frame_tick(1);
    const std::string other = folder_.write("other.pla", "0.004\n");
    ASSERT_FALSE(open_plane_command(other).cannot_open.has_value());
    ASSERT_EQ(sink_.earlier.size(), 1u);
    ASSERT_FALSE(sink_.earlier[0].records.empty());
    EXPECT_EQ(sink_.earlier[0].records.back().kind, RecordKind::end);
    EXPECT_EQ(sink_.earlier[0].records.back().tick, 1u);
    EXPECT_EQ(recorder_.state(), FlightRecorder::State::recording);
    EXPECT_EQ(sink_.recording.header.plane_name, other);
    const auto checkpoint = std::find_if(records().begin(), records().end(),
                                         [](const FlightRecord& r) { return r.kind == RecordKind::checkpoint; });
    ASSERT_NE(checkpoint, records().end());
    EXPECT_EQ(checkpoint->tick, 0u) << "the new plane's recording starts with its own start-up";
}

}  // namespace
}  // namespace avilo
