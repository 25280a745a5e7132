// The joystick pulled out and plugged in again while flying, on SDL's virtual joystick through
// the whole program path: start-up, timer firings, the "j" key, shut-down. While it is gone the
// ticks go on without it and "j" cannot switch it on; once it is back, "j" switches it on and the
// stick flies again. The same flight with a scripted device must come out bit for bit the same,
// so the coming and going changes nothing the program computes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "sim/vector_helpers.h"
#include "test_support/flight_text.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

// A stick that can be plugged in, pulled out and moved, in SDL's axis values.
class Stick {
public:
    virtual ~Stick() = default;
    virtual void plug() = 0;
    virtual void unplug() = 0;
    virtual void move(std::int16_t x, std::int16_t y, std::int16_t z, bool button1) = 0;
};

class SdlStick final : public Stick {
public:
    void plug() override { ASSERT_TRUE(platform::attach_virtual_joystick(3, 2)); }
    void unplug() override { platform::detach_virtual_joystick(); }
    void move(std::int16_t x, std::int16_t y, std::int16_t z, bool button1) override {
        platform::set_virtual_joystick_axis(0, x);
        platform::set_virtual_joystick_axis(1, y);
        platform::set_virtual_joystick_axis(2, z);
        platform::set_virtual_joystick_button(0, button1);
        platform::set_virtual_joystick_button(1, false);
    }

    platform::SdlJoystick device;
};

class ScriptedStick final : public Stick {
public:
    void plug() override { device.attached = true; }
    void unplug() override { device.attached = false; }
    void move(std::int16_t x, std::int16_t y, std::int16_t z, bool button1) override {
        device.position = {static_cast<std::uint32_t>(x + 32768), static_cast<std::uint32_t>(y + 32768),
                           static_cast<std::uint32_t>(z + 32768), button1 ? platform::joystick_button1 : 0u};
    }

    testing::ScriptedJoystick device;
};

class JoystickReplugTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        folder_ = std::filesystem::temp_directory_path() / ("avilo_replug_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "plane.pla") << "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n";
        std::ofstream(folder_ / "AviloWin.ini") << "[config]\nplane_file=" << (folder_ / "plane.pla").string()
                                                << "\nmoves_per_frame=2\n";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void fire(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            timer_.proc(frame_clock.frame_timer_id, 0, timer_.user, 0, 0);
            const FlightState& s = flight_state;
            ASSERT_LT(std::fabs(vector_length(s.forward) - 1.0), 1e-6);
            ASSERT_LT(std::fabs(vector_length(s.up) - 1.0), 1e-6);
        }
    }

    // The whole flight: take-off on the stick, the stick pulled out in the climb, keys and "j"
    // while it is gone, plugged in again, "j", and the stick flying once more. Returns the state
    // at the end; the expectations along the way hold for every device.
    std::string fly(Stick& stick, platform::JoystickDevice& device) {
        platform::Services& s = platform::services();
        s.joystick = &device;
        s.timer = &timer_;
        stick.plug();
        stick.move(0, 32767, -32768, false);  // full back stick, full throttle on the third axis
        start_application((folder_ / "AviloWin.ini").string());
        EXPECT_EQ(aircraft_params.joystick_enabled, 1);
        EXPECT_EQ(aircraft_params.joystick_throttle, 1);

        fire(40);
        EXPECT_EQ(flight_state.throttle, 1.0);
        EXPECT_EQ(flight_state.elevator, -1.0);
        EXPECT_EQ(flight_state.airborne, 1) << "the stick took it off";
        stick.move(0, 9830, -32768, false);  // half back stick for the climb
        fire(40);
        EXPECT_EQ(flight_state.elevator, -0.5);

        // Pulled out in the climb: the ticks go on, the controls keep their last positions, and
        // the keys still trim them.
        stick.unplug();
        fire(20);
        EXPECT_EQ(aircraft_params.joystick_enabled, 1);
        EXPECT_EQ(flight_state.elevator, -0.5);
        char_command('5');
        char_command('6');
        EXPECT_EQ(flight_state.aileron, -0.1);
        fire(20);
        EXPECT_EQ(flight_state.aileron, -0.1);

        // "j" switches it off; "j" again tries to switch it on, but it cannot be read.
        char_command('j');
        EXPECT_EQ(aircraft_params.joystick_enabled, 0);
        char_command('j');
        EXPECT_EQ(aircraft_params.joystick_enabled, 0);
        fire(20);

        // Plugged in again and moved: still off, so the stick does nothing until "j".
        stick.plug();
        stick.move(-16384, 9830, -32768, true);
        fire(10);
        EXPECT_EQ(flight_state.aileron, -0.1);
        EXPECT_EQ(aircraft_params.view_scale, 256.0);
        char_command('j');
        EXPECT_EQ(aircraft_params.joystick_enabled, 1);
        fire(10);
        EXPECT_EQ(flight_state.aileron, 0.5) << "the stick acts again";
        EXPECT_EQ(flight_state.elevator, -0.5);
        EXPECT_GT(aircraft_params.view_scale, 256.0) << "button 1 zooms in again";

        const std::string end = testing::flight_text();
        shut_down_application();
        stick.unplug();
        return end;
    }

    testing::Watchdog watchdog_{std::chrono::seconds(300)};
    std::filesystem::path folder_;
    std::vector<std::string> timer_log_;
    testing::LoggingTimer timer_{timer_log_};
};

TEST_F(JoystickReplugTest, FlyingOnWhileTheStickGoesAndComesBackMatchesAScriptedStick) {
    SdlStick sdl;
    const std::string through_sdl = fly(sdl, sdl.device);

    testing::reset_program_state();
    timer_log_.clear();
    ScriptedStick scripted;
    const std::string through_script = fly(scripted, scripted.device);
    EXPECT_EQ(through_sdl, through_script);
}

}  // namespace
}  // namespace avilo
