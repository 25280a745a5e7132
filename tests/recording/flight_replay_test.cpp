#include "recording/flight_replay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/application.h"
#include "game/frame_clock.h"
#include "game/state_hash.h"
#include "platform/services.h"
#include "recording/flight_recorder.h"
#include "recording/recording_text.h"
#include "test_support/capture_sink.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/drawing_surface.h"
#include "world/recording_hooks.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr int flight_ticks = 230;

class FlightReplayTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
    void TearDown() override { testing::reset_program_state(); }

    // A flight as the window flies it, recorded from the program's start-up with settings of
    // every kind: the stick moves, keys read it between two ticks, the device goes and another
    // one comes, File > Restart, and a key after the last tick. The recording, written as text and
    // read back, goes to recording_. With another_plane_tick, File > Open plane takes another
    // plane before that tick, and recording_ is the recording it begins. With auto_zoom, View >
    // Auto zoom goes on before tick 30, the zoom keys work on top of it, it goes off before tick
    // 110 and on again before tick 120, to stay on through the restart. With air, the settings
    // set every key of the air (air_from_file), the Air dialog gives air_mid_flight before tick 90
    // and still air before tick 200.
    void fly_and_record(int another_plane_tick = 0, bool auto_zoom = false, bool air = false) {
        const std::string plane = folder_.write("stick.pla", "0.004\n0.0066\n0.0015\n0.0066\n0.14\n0.07\n280\nT\nF\n");
        const std::string settings = folder_.write(
            "AviloWin.ini", std::string("[config]\nweather=clear sky\npage_flip=YES\nmoves_per_frame=3\n"
                                        "frame_period_ms=17\njoy_x_range=64\njoy_y_range=70\n") +
                                (air ? "[air]\nwind_speed=5\nwind_from=250\ngusts=2\nturbulence=0.5\nthermals=3\n"
                                       "thermal_strength=4\nthermal_size=30\nair_seed=7\n"
                                     : ""));
        plane_choice.chosen_file = plane;  // as the command line gives it, whatever its length
        testing::CaptureSink sink;
        FlightRecorder recorder(sink);
        platform::services().surface = &surface_;
        platform::services().joystick = &stick_;
        recording_hooks.recorder = &recorder;
        recorder.begin();
        start_application(settings);
        for (int tick = 1; tick <= flight_ticks; ++tick) {
            stick_.position.x = static_cast<std::uint32_t>(20000 + tick * 100);
            if (tick == 20) {
                // Two reads before one tick, each of another stick, and the tick's own third.
                char_command('s');
                char_command('j');
                char_command('j');
                stick_.position.y = 1000;
                char_command('j');
                char_command('j');
                stick_.position.y = 2000;
            }
            stick_.attached = tick < 60 || tick >= 70;
            if (tick == 70) {
                stick_.position.device = 5;
                stick_.caps = platform::JoystickCaps{100, 900, 100, 900, 0, 0, 2, 5};
            }
            if (tick == 150) {
                restart_command();
            }
            if (auto_zoom && (tick == 30 || tick == 110 || tick == 120)) {
                auto_zoom_command();
            }
            if (auto_zoom && tick == 40) {
                char_command('+');
                char_command('+');
            }
            if (air && tick == 90) {
                air_command(air_mid_flight);
            }
            if (air && tick == 200) {
                air_command(AirSettings{});
            }
            if (tick == another_plane_tick - 10) {
                char_command('+');
                char_command('t');
            }
            if (tick == another_plane_tick) {
                const std::string glider = folder_.write("glider.pla", "0.0015\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n");
                ASSERT_EQ(open_plane_command(glider).cannot_open, std::nullopt);
                EXPECT_EQ(recorder.state(), FlightRecorder::State::recording);
            }
            frame_tick(3);
        }
        char_command('+');
        recorder.finish();
        end_hash_ = state_hash();
        EXPECT_EQ(recorder.state(), FlightRecorder::State::ended);
        begun_ = sink.begun;
        std::string text = recording_header_text(sink.recording.header);
        for (const FlightRecord& record : sink.recording.records) {
            append_record_text(text, record);
        }
        testing::reset_program_state();
        const auto error = parse_recording(text, recording_);
        ASSERT_FALSE(error.has_value()) << error->line << ": " << error->reason;
    }

    // The first tick at which the replay of the recording differs from it, flown up to there.
    std::optional<std::uint32_t> first_difference_of(const Recording& recording) {
        platform::services().surface = &surface_;
        FlightReplay replay(recording);
        replay.install();
        replay.start_up();
        for (std::uint32_t tick = 1; tick <= replay.ticks() && !replay.first_difference(); ++tick) {
            frame_tick(replay.steps_per_tick());
        }
        return replay.first_difference();
    }

    static constexpr AirSettings air_from_file{5.0, 250.0, 2.0, 0.5, 3, 4.0, 30.0, 7};
    static constexpr AirSettings air_mid_flight{8.5, 90.0, 3.0, 1.0, 5, 2.5, 60.0, 8};

    testing::TempFolder folder_;
    testing::ScriptedJoystick stick_;
    testing::RecordingSurface surface_;
    std::uint64_t end_hash_ = 0;
    int begun_ = 0;  // the recordings the flight began
    Recording recording_;
};

// A replay that has started flies its whole recording, each checkpoint and the end matching.
void expect_replay_to_end(FlightReplay& replay, std::uint64_t end_hash) {
    for (std::uint32_t tick = 1; tick <= replay.ticks(); ++tick) {
        frame_tick(replay.steps_per_tick());
        ASSERT_FALSE(replay.first_difference().has_value()) << "at tick " << tick;
    }
    replay.finish();
    EXPECT_FALSE(replay.first_difference().has_value());
    EXPECT_FALSE(replay.running());
    EXPECT_EQ(state_hash(), end_hash);
}

TEST_F(FlightReplayTest, AWindowsFlightReplaysFromItsTextToTheSameState) {
    fly_and_record();
    const Recording& recording = recording_;
    EXPECT_EQ(recording.header.settings.weather, "clear sky");
    EXPECT_TRUE(recording.header.plane.from_file);
    int reads_of_tick_20 = 0;
    for (const FlightRecord& record : recording.records) {
        reads_of_tick_20 += record.kind == RecordKind::read && record.tick == 20 ? 1 : 0;
    }
    EXPECT_EQ(reads_of_tick_20, 3);
    EXPECT_EQ(recording.ticks(), static_cast<std::uint32_t>(flight_ticks));

    // The replay starts from the program's start whatever the records hold now.
    flight_state.position.x = 99.0f;
    scene_colours.sky_colour = 3;
    platform::services().surface = &surface_;
    FlightReplay replay(recording);
    replay.install();
    replay.start_up();
    EXPECT_EQ(drawing_surface.page_flip, 1);
    EXPECT_EQ(scene_colours.sky_colour, 9);
    EXPECT_EQ(replay.steps_per_tick(), 3u);
    expect_replay_to_end(replay, end_hash_);
}

// The automatic zoom switched on and off and zoomed on top of is recorded, changes the
// checkpoints' hashes only from its first switch on, and replays to the same state; a recording
// that lost its first switch differs at the first checkpoint after it.
TEST_F(FlightReplayTest, AFlightWithTheAutoZoomReplaysToTheSameStateAndWithoutItsSwitchDiffers) {
    fly_and_record();
    const Recording without = recording_;
    recording_ = Recording{};
    stick_ = testing::ScriptedJoystick{};  // the first flight changed the device
    fly_and_record(0, true);
    const Recording& with = recording_;
    std::vector<std::uint32_t> switches;
    for (const FlightRecord& record : with.records) {
        if (record.kind == RecordKind::auto_zoom) {
            switches.push_back(record.tick);
        }
    }
    EXPECT_EQ(switches, (std::vector<std::uint32_t>{30, 110, 120}));
    const auto checkpoints = [](const Recording& recording) {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> found;
        for (const FlightRecord& record : recording.records) {
            if (record.kind == RecordKind::checkpoint) {
                found.emplace_back(record.tick, record.hash);
            }
        }
        return found;
    };
    const auto plain = checkpoints(without);
    const auto zoomed = checkpoints(with);
    ASSERT_EQ(plain.size(), zoomed.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].first);
        EXPECT_EQ(plain[i].first, zoomed[i].first);
        EXPECT_EQ(plain[i].second == zoomed[i].second, plain[i].first < 30);
    }

    platform::services().surface = &surface_;
    {
        FlightReplay replay(with);
        replay.install();
        replay.start_up();
        expect_replay_to_end(replay, end_hash_);
        EXPECT_EQ(auto_zoom.on, 1);
    }

    testing::reset_program_state();
    Recording lost = with;
    std::erase_if(lost.records, [](const FlightRecord& record) {
        return record.kind == RecordKind::auto_zoom && record.tick == 30;
    });
    EXPECT_EQ(first_difference_of(lost), std::optional<std::uint32_t>(100));
}

// A flight in wind, gusts and thermals, whose air the Air dialog changes twice, records the air of
// the settings in its header and each change as a record of its tick, and replays to the same
// state; a recording that lost its header's air or a change differs at the first checkpoint after.
TEST_F(FlightReplayTest, AFlightWhoseAirChangesReplaysToTheSameStateAndWithoutAChangeDiffers) {
    fly_and_record(0, false, true);
    const Recording with = recording_;
    EXPECT_EQ(with.header.settings.air, air_from_file);
    std::vector<std::pair<std::uint32_t, AirSettings>> changes;
    for (const FlightRecord& record : with.records) {
        if (record.kind == RecordKind::air) {
            changes.emplace_back(record.tick, record.air);
        }
    }
    EXPECT_EQ(changes, (std::vector<std::pair<std::uint32_t, AirSettings>>{{90, air_mid_flight}, {200, {}}}));
    platform::services().surface = &surface_;
    {
        FlightReplay replay(with);
        replay.install();
        replay.start_up();
        EXPECT_EQ(flight_settings.air, air_from_file);
        expect_replay_to_end(replay, end_hash_);
        EXPECT_EQ(flight_settings.air, AirSettings{});
    }

    struct Case {
        const char* name;
        bool header_air;           // the header keeps its air
        std::uint32_t lost_tick;   // the change of this tick is lost; 0 for none
        std::uint32_t differs_at;  // the first checkpoint that differs
    };
    const Case cases[] = {
        {"the header's air lost", false, 0, 100},
        {"the change at tick 90 lost", true, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        Recording lost = with;
        if (!c.header_air) {
            lost.header.settings.air = AirSettings{};
        }
        std::erase_if(lost.records, [&](const FlightRecord& record) {
            return record.kind == RecordKind::air && record.tick == c.lost_tick;
        });
        EXPECT_EQ(first_difference_of(lost), std::optional<std::uint32_t>(c.differs_at));
    }
}

// Another plane opened mid-flight, after keys changed the zoom and the throttle's control, begins
// a recording of its own, which replays from its header alone: the settings in force and the
// new plane's bytes.
TEST_F(FlightReplayTest, AnotherPlaneOpenedMidFlightIsRecordedAfreshAndReplaysFromItsHeader) {
    fly_and_record(100);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(begun_, 2);
    EXPECT_EQ(recording_.header.plane_name, folder_.file("glider.pla"));
    EXPECT_EQ(recording_.header.settings.weather, "clear sky");
    EXPECT_EQ(recording_.header.settings.moves_per_frame, 3);
    EXPECT_EQ(recording_.header.settings.joy_x_range, 64);
    EXPECT_EQ(recording_.ticks(), static_cast<std::uint32_t>(flight_ticks - 99));
    platform::services().surface = &surface_;
    FlightReplay replay(recording_);
    replay.install();
    replay.start_up();
    expect_replay_to_end(replay, end_hash_);
}

TEST_F(FlightReplayTest, ATickPastTheEndFinishesTheReplayAndThePilotsJoystickFliesOn) {
    fly_and_record();
    platform::services().joystick = &stick_;
    FlightReplay replay(recording_);
    replay.install();
    replay.start_up();
    for (std::uint32_t tick = 1; tick <= replay.ticks(); ++tick) {
        frame_tick(replay.steps_per_tick());
    }
    EXPECT_TRUE(replay.running());
    const int reads_before = stick_.reads;
    frame_tick(replay.steps_per_tick());  // as a window's clock goes on
    EXPECT_FALSE(replay.running());
    EXPECT_FALSE(replay.first_difference().has_value()) << "the key after the last tick came before the end's check";
    EXPECT_EQ(stick_.reads, reads_before + 1) << "the tick past the end read the device";
}

TEST_F(FlightReplayTest, TakenOutItLeavesTheTickAsItWas) {
    fly_and_record();
    {
        FlightReplay replay(recording_);
        replay.install();
        EXPECT_EQ(recording_hooks.replay, &replay);
    }
    EXPECT_EQ(recording_hooks.replay, nullptr);
}

}  // namespace
}  // namespace avilo
