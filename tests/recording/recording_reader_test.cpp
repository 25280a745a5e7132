#include "recording/recording_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/services.h"
#include "recording/flight_recorder.h"
#include "recording/flight_replay.h"
#include "recording/recording_text.h"
#include "test_support/capture_sink.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "world/recording_hooks.h"

namespace avilo {
namespace {

std::string text_of(const Recording& recording) {
    std::string text = recording_header_text(recording.header);
    for (const FlightRecord& record : recording.records) {
        append_record_text(text, record);
    }
    return text;
}

// The records' lines, without the end's comment, which the reader does not read.
std::string records_text(const Recording& recording) {
    std::string text;
    for (const FlightRecord& record : recording.records) {
        std::string line;
        append_record_text(line, record);
        text += line.substr(0, line.find('\n') + 1);
    }
    return text;
}

int lines_in(const std::string& text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

class RecordingReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        sink_ = testing::CaptureSink{};
        recorder_ = std::make_unique<FlightRecorder>(sink_);
        platform::services().joystick = &stick_;
        recording_hooks.recorder = recorder_.get();
    }
    void TearDown() override { testing::reset_program_state(); }

    // The program's start-up with these settings, recorded from its start, then the ticks, one
    // step each: keys now and then, the stick moving, and before tick open_plane_tick another
    // plane. finish ends the recording as the program does; without it, the recording stops
    // where the program would have crashed.
    void fly(const std::string& settings, int ticks, bool finish, int open_plane_tick = 0) {
        plane_choice.chosen_file =
            folder_.write("stick.pla", "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n");
        recorder_->begin();
        start_application(folder_.write("AviloWin.ini", "[config]\n" + settings));
        for (int tick = 1; tick <= ticks; ++tick) {
            stick_.position.x = static_cast<std::uint32_t>(20000 + (tick / 7) * 300);
            if (tick % 45 == 0) {
                char_command('s');
                char_command('2');
            }
            if (tick == open_plane_tick) {
                ASSERT_FALSE(open_plane_command(folder_.write("other.pla", "0.004\n")).cannot_open.has_value());
            }
            frame_tick(1);
        }
        if (finish) {
            recorder_->finish();
        }
    }

    testing::TempFolder folder_;
    testing::ScriptedJoystick stick_;
    testing::CaptureSink sink_;
    std::unique_ptr<FlightRecorder> recorder_;
};

// Whatever way the program ends a recording, the reader takes it, and its replay compares every
// checkpoint and matches.
TEST_F(RecordingReaderTest, EveryRecordingTheProgramWritesIsRead) {
    struct Case {
        const char* name;
        const char* settings;
        int ticks;
        bool finish;
        int open_plane_tick;
        std::uint32_t recorded_ticks;  // of the last recording
        bool unfinished;
        std::uint32_t checkpoints;     // its checkpoints, that of tick 0 included
        bool replays;                  // a replay of few steps, which the test makes
    };
    const Case cases[] = {
        {"ended at a tick between two checkpoints", "", 137, true, 0, 137, false, 2, true},
        {"ended right after a checkpoint", "", 200, true, 0, 200, false, 3, true},
        {"ended before the first checkpoint after the start-up", "", 12, true, 0, 12, false, 1, true},
        {"ended at the start-up", "", 0, true, 0, 0, false, 1, true},
        // 250 ticks of 4294967 steps are as many as a recording flies: it ends by itself.
        {"ended by the most flight steps", "moves_per_frame=4294967\n", 300, false, 0, 250, false, 3, false},
        {"stopped by a crash", "", 266, false, 0, 266, true, 3, true},
        {"stopped by a crash after ticks without records", "", 302, false, 0, 301, true, 4, true},
        {"another plane opened", "", 230, true, 30, 201, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fly(c.settings, c.ticks, c.finish, c.open_plane_tick);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::vector<Recording> recorded = sink_.earlier;
        recorded.push_back(sink_.recording);
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            SCOPED_TRACE(i);
            const bool last = i + 1 == recorded.size();
            const std::string text = text_of(recorded[i]);
            testing::reset_program_state();
            Recording recording;
            const auto error = parse_recording(text, recording);
            ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
            EXPECT_EQ(recording.unfinished, last && c.unfinished);
            EXPECT_EQ(recording.cut_line, 0);
            if (last) {
                EXPECT_EQ(recording.ticks(), c.recorded_ticks);
            }
            if (!c.replays) {
                continue;
            }
            FlightReplay replay(recording);
            replay.install();
            replay.start_up();
            for (std::uint32_t tick = 1; tick <= replay.ticks(); ++tick) {
                frame_tick(replay.steps_per_tick());
            }
            replay.finish();
            EXPECT_FALSE(replay.first_difference().has_value());
            if (last) {
                EXPECT_EQ(replay.checkpoints_compared(), c.checkpoints);
            }
        }
    }
}

// A power cut ends a file anywhere. Cut at any byte, a recording is read as far as its whole
// lines go: before its start-up's checkpoint it is refused, with the reason on its last line;
// from there on it is unfinished, the line cut in the middle left out and named, until the end
// line is whole. No cut is read as something the recording did not say.
TEST_F(RecordingReaderTest, ARecordingCutAtAnyByteIsReadAsFarAsItsWholeLinesGo) {
    fly("", 250, true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string whole = text_of(sink_.recording);
    const std::string checkpoint_0 = "\n0 checkpoint ";
    const std::size_t first_taken = whole.find('\n', whole.find(checkpoint_0) + 1) + 1;
    const std::size_t end_line = whole.find("\n250 end ") + 1;
    const std::size_t end_whole = end_line + std::string("250 end ").size() + 16;
    ASSERT_NE(first_taken, std::string::npos);
    ASSERT_LT(first_taken, end_line);
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        const std::string text = whole.substr(0, cut);
        const std::size_t lines_end = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        const bool in_a_line = lines_end < text.size();
        Recording recording;
        const auto error = parse_recording(text, recording);
        if (cut < first_taken) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->line, std::max(1, lines_in(text) + (in_a_line ? 1 : 0)));
            for (const char c : error->reason) {
                ASSERT_TRUE(c >= ' ' && c <= '~') << error->reason;
            }
            EXPECT_EQ(error->reason.find("in the middle of") != std::string::npos, in_a_line) << error->reason;
            continue;
        }
        ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
        if (cut >= end_whole) {
            EXPECT_FALSE(recording.unfinished);
            EXPECT_EQ(recording.cut_line, 0);
            EXPECT_EQ(records_text(recording), records_text(sink_.recording));
            continue;
        }
        EXPECT_TRUE(recording.unfinished);
        EXPECT_EQ(recording.cut_line, in_a_line ? lines_in(text) + 1 : 0);
        Recording lines;
        ASSERT_FALSE(parse_recording(text.substr(0, lines_end), lines).has_value());
        EXPECT_EQ(records_text(recording), records_text(lines)) << "the records of the whole lines, and no more";
    }
}

}  // namespace
}  // namespace avilo
