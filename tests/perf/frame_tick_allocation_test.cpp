// Its own test program: it counts allocations with the allocation functions of
// counting_allocator.cpp.
#include <gtest/gtest.h>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "game/settings.h"
#include "perf/allocation_flight.h"
#include "perf/counting_allocator.h"
#include "platform/controls_file.h"
#include "platform/qt/offscreen_client.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "recording/flight_recorder.h"
#include "sound/live_sound.h"
#include "test_support/platform_doubles.h"
#include "test_support/scoped_process_state.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

struct Case {
    const char* name;
    int width;        // client area, pixels
    int height;       // client area, pixels
    bool page_flip;   // frames go to the back page first
    bool cloudy;      // grey sky and ground, or blue sky over green
    bool by_timer;    // fired as the timer fires it, which also times the tick for the status bar
    bool moving_air;  // in a wind with gusts and every thermal the field holds
    bool thermals_shown = false;  // View > Show thermals marks them
};

const Case cases[] = {
    {"default window, cloudy", 640, 350, false, true, false, false},
    {"default window, clear, page flip", 640, 350, true, false, false, false},
    {"full HD, cloudy, page flip", 1920, 1080, true, true, false, false},
    {"full HD, clear", 1920, 1080, false, false, false, false},
    {"default window, cloudy, by the timer", 640, 350, false, true, true, false},
    {"default window, cloudy, in moving air", 640, 350, false, true, false, true},
    {"default window, clear, in moving air with the thermals shown", 640, 350, false, false, false, true, true},
};

// A cross wind, gusty, and every thermal the field holds: the flight's take-off and climb fly in it.
AirSettings moving_air() {
    AirSettings air;
    air.wind_speed = 3.0;
    air.wind_from = 90.0;
    air.gusts = 1.0;
    air.turbulence = 0.5;
    air.thermals = max_thermals;
    return air;
}

void tick_as(const Case& c) {
    if (c.by_timer) {
        frame_timer_proc(0, 0, 1, 0, 0);
    } else {
        frame_tick(1);
    }
}

class FrameTickAllocationTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
    void TearDown() override {
        release_surface();
        testing::reset_program_state();
    }
};

TEST_F(FrameTickAllocationTest, TicksOnTheQtSurfaceAllocateNothingAfterTheFirst) {
    ASSERT_GE(perf::allocations_made_by([] { ::operator delete(::operator new(1)); }), 1)
        << "the counting allocator must be in place";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::OffscreenClient client{c.width, c.height};
        platform::services().surface = &client.surface();
        set_weather(c.cloudy ? "CLOUDY" : "CLEAR");
        drawing_surface.page_flip = c.page_flip ? 1 : 0;
        if (c.moving_air) {
            flight_settings.air = moving_air();
        }
        view_options.show_thermals = c.thermals_shown;
        // Start-up's loading with the built-in aircraft (no file has an empty name), then the
        // calibration.
        load_aircraft("");
        calibrate_joystick();

        perf::hold_controls(1);
        tick_as(c);  // the warm-up: Qt makes some of its drawing state on the first frame

        long counted = 0;
        int first_allocating_tick = 0;
        for (int tick = 2; tick <= perf::flight_ticks; ++tick) {
            perf::hold_controls(tick);
            const long made = perf::allocations_made_by([&] { tick_as(c); });
            if (made != 0 && first_allocating_tick == 0) {
                first_allocating_tick = tick;
            }
            counted += made;
        }
        EXPECT_EQ(counted, 0) << "first allocating tick: " << first_allocating_tick;
        EXPECT_NE(flight_state.airborne, 0) << "the flight must leave the ground";
        release_surface();
        platform::services().surface = nullptr;
    }
}

// The joystick read in every tick through SDL and a profile: all eight axes of a transmitter,
// its throttle reversed, while the sticks move.
TEST_F(FrameTickAllocationTest, TicksReadingATransmitterThroughSdlAllocateNothing) {
    platform::SdlJoystick joystick;
    platform::services().joystick = &joystick;
    ASSERT_TRUE(platform::attach_virtual_joystick(8, 2));
    platform::ControlsFile controls;
    controls.devices.push_back(
        platform::ControllerSection{joystick.list_controllers().at(0).guid, "", platform::transmitter_taer_profile});
    joystick.set_controls(controls);
    platform::OffscreenClient client{640, 350};
    platform::services().surface = &client.surface();
    load_aircraft("");
    calibrate_joystick();
    platform::set_virtual_joystick_axis(0, -32768);  // closed once, as throttle safety asks
    frame_tick(1);
    platform::set_virtual_joystick_axis(0, 32767);  // full throttle
    frame_tick(1);

    long counted = 0;
    for (int tick = 2; tick <= perf::flight_ticks; ++tick) {
        platform::set_virtual_joystick_axis(1, static_cast<std::int16_t>(tick * 50 - 8000));
        platform::set_virtual_joystick_axis(2, static_cast<std::int16_t>(tick * 20));
        counted += perf::allocations_made_by([] { frame_tick(1); });
    }
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(joystick_state.joy_x, 49) << "the last tick read the transmitter's aileron, at 8000";
    EXPECT_EQ(flight_state.throttle, 1.0);
    platform::detach_virtual_joystick();
    joystick.set_controls(platform::ControlsFile{});
    release_surface();
    platform::services().surface = nullptr;
}

// A sink as the window's queue is: records copied into room made before the flight.
class FixedSink final : public RecordingSink {
public:
    static constexpr std::size_t room = 2048;
    std::size_t count = 0;

    void begin(const RecordingHeader&) override {}
    bool take(const FlightRecord& record) override {
        if (count == room) {
            return false;
        }
        records_[count++] = record;
        return true;
    }

private:
    FlightRecord records_[room];
};

// Ticks and keys recorded: the stick moves in every tick, so every tick's read is a record; the
// device goes, comes back as another one and is calibrated again inside a tick; the key j reads
// between two ticks; a checkpoint's hash after every 100th tick.
TEST_F(FrameTickAllocationTest, TicksAndKeysRecordedIntoASinkOfItsOwnAllocateNothing) {
    static FixedSink sink;
    FlightRecorder recorder(sink);
    testing::ScriptedJoystick stick;
    platform::services().joystick = &stick;
    platform::OffscreenClient client{640, 350};
    platform::services().surface = &client.surface();
    recording_hooks.recorder = &recorder;
    recorder.begin();
    load_aircraft("");
    calibrate_joystick();
    recorder.start_up_done(RecordingHeader{});
    frame_tick(1);

    long counted = 0;
    for (int tick = 2; tick <= perf::flight_ticks; ++tick) {
        stick.position.y = static_cast<std::uint32_t>(30000 - tick * 10);
        stick.attached = tick < 150 || tick >= 160;
        if (tick == 160) {
            stick.position.device = 2;
            stick.caps.device = 2;
        }
        counted += perf::allocations_made_by([&] {
            if (tick == 200) {
                char_command('j');
                char_command('j');
            }
            frame_tick(1);
        });
    }
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(recorder.state(), FlightRecorder::State::recording);
    EXPECT_GT(sink.count, static_cast<std::size_t>(perf::flight_ticks - 20)) << "a read a tick, and the checkpoints";
    recorder.finish();
    release_surface();
    platform::services() = platform::Services{};
}

// The flight heard by the live sound, which plays it through SDL's dummy device: the synthesiser,
// the writes into the ring and a mute in the middle of the flight.
TEST_F(FrameTickAllocationTest, TicksHeardByTheLiveSoundThroughSdlAllocateNothing) {
    const testing::ScopedVariables dummy({{"SDL_AUDIODRIVER", std::string("dummy")}});
    platform::SdlAudioOutput output;
    std::string error;
    ASSERT_TRUE(output.open(sound_sample_rate, error)) << error;
    LiveSound live(output);
    SoundSettings settings;
    settings.on = true;
    live.start(settings, flight_settings.frame_period_ms, 1);
    world.run.step_listener = &live;
    platform::OffscreenClient client{640, 350};
    platform::services().surface = &client.surface();
    load_aircraft("");
    calibrate_joystick();
    perf::hold_controls(1);
    frame_tick(1);

    long counted = 0;
    for (int tick = 2; tick <= perf::flight_ticks; ++tick) {
        perf::hold_controls(tick);
        counted += perf::allocations_made_by([&] {
            live.set_muted(tick >= 150 && tick < 170);
            frame_tick(1);
        });
    }
    EXPECT_EQ(counted, 0);
    EXPECT_NE(flight_state.airborne, 0) << "the flight must leave the ground";
    world.run.step_listener = nullptr;
    output.close();
    release_surface();
    platform::services().surface = nullptr;
}

}  // namespace
}  // namespace avilo
