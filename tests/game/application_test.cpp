#include "game/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "game/file_locations.h"
#include "game/frame_clock.h"
#include "game/settings.h"
#include "platform/services.h"
#include "test_support/flight_text.h"
#include "test_support/game_doubles.h"
#include "test_support/recording_surface.h"
#include "test_support/scoped_process_state.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

// One log for every double, kept in the recording surface, so the order across the devices
// shows. The debug output is a plain function and reaches it here.
std::vector<std::string>* shared_log = nullptr;

void log_debug_output(const char* text) { shared_log->push_back(std::string("debug ") + text); }

// Devices that log what the game tells them into the shared log.
class LoggingDevices final : public platform::ControllerDevices {
public:
    std::vector<platform::ControllerInfo> list_controllers() override { return {}; }
    std::int32_t controller_in_use() override { return -1; }
    bool read_controller(std::int32_t, platform::ControllerInputs&) override { return false; }
    platform::ControlsFile controls() override { return {}; }
    void set_controls(const platform::ControlsFile&) override { shared_log->push_back("set_controls"); }
    void set_plane(const std::string& name) override { shared_log->push_back("set_plane " + name); }
    void arm_throttle_safety() override { shared_log->push_back("arm_throttle_safety"); }
    platform::ControllerStatus controller_status() override { return {}; }
};


class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        shared_log = &surface_.calls;
        platform::Services& s = platform::services();
        s.surface = &surface_;
        s.joystick = &joystick_;
        s.timer = &timer_;
        s.question = &question_;
        s.debug_output = log_debug_output;
    }
    void TearDown() override { shared_log = nullptr; }

    std::string settings_file(const std::string& plane_file) {
        return folder_.write("AviloWin.ini", "[config]\nweather=CLEAR\npage_flip=YES\nplane_file=" + plane_file +
                                                 "\nmoves_per_frame=3\nframe_period_ms=17\njoy_x_range=64\n"
                                                 "joy_y_range=70\n");
    }
    std::string plane_file() {
        return folder_.write("test.pla", "0.004\n0.007\n0.0015\n0.0065\n0.14\n0.07\n300\nT\nT\n");
    }

    testing::TempFolder folder_;
    testing::RecordingSurface surface_;
    testing::LoggingJoystick joystick_{surface_.calls};
    testing::LoggingTimer timer_{surface_.calls};
    testing::AnsweringQuestion question_;
};

TEST_F(ApplicationTest, StartUpRunsItsStepsInOrder) {
    const std::string plane = plane_file();
    start_application(settings_file(plane));
    EXPECT_EQ(plane_choice.plane_in_use, plane);  // for the status bar
    const std::vector<std::string> expected = {
        "debug Start Application\n",
        "create_surface 1",       // the page_flip setting, after the plane file was read
        "select_fill_colour 9",   // the weather's sky colour
        "get_position",           // the joystick check
        "get_caps 64 70",         // calibration with the ranges already stored
        "set_event 17 3",         // the frame clock last, with the period and the step count
    };
    EXPECT_EQ(surface_.calls, expected);
    EXPECT_EQ(aircraft_params.thrust_coef, 0.004);
    EXPECT_EQ(aircraft_params.view_scale, 300.0);
    EXPECT_EQ(frame_clock.frame_timer_id, 7u);
    EXPECT_EQ(question_.asked, 0);
    EXPECT_EQ(flight_state.position.z, -1.8f);  // launched on the runway
    EXPECT_TRUE(frame_clock.facts.joystick_on.load());  // before any tick
}

TEST_F(ApplicationTest, DefaultAircraftWhenThePlaneFileIsMissingAndTheUserSaysYes) {
    const std::string missing = folder_.file("missing.pla");
    start_application(settings_file(missing));
    EXPECT_EQ(plane_choice.plane_in_use, "");  // the built-in trainer flies
    EXPECT_EQ(question_.asked, 1);
    EXPECT_EQ(aircraft_params.thrust_coef, default_aircraft_params.thrust_coef);
    ASSERT_FALSE(surface_.calls.empty());
    EXPECT_EQ(surface_.calls.back(), "set_event 17 3");
}

// A relative name is looked for in three places; the question's detail names each of them, and
// an absolute one names itself alone. The question's text stays as it is.
TEST_F(ApplicationTest, TheMissingPlanesQuestionNamesEveryPlaceLookedIn) {
    const testing::ScopedVariables variables{{{"XDG_DATA_HOME", folder_.file("data")}}};
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* name;
        std::string plane;
        std::string detail;
    };
    const Case cases[] = {
        {"relative", "avilo_no_such_plane.pla",
         "Tried \"" + here + "/avilo_no_such_plane.pla\"\nTried \"" + folder_.file("data") +
             "/avilowin/planes/avilo_no_such_plane.pla\"\nTried \"" + shipped_data_folder() +
             "avilo_no_such_plane.pla\""},
        {"absolute", "/avilo_no_such_plane.pla", "Tried \"/avilo_no_such_plane.pla\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        question_ = testing::AnsweringQuestion{};
        start_application(settings_file(c.plane));
        EXPECT_EQ(question_.asked, 1);
        EXPECT_EQ(question_.text, "Could not find specified file. Use default airplane?");
        EXPECT_EQ(question_.detail, c.detail);
    }
}

TEST_F(ApplicationTest, DeclinedDefaultAircraftEndsBeforeTheClockStarts) {
    question_.answer = platform::Answer::no;
    const std::string settings = settings_file(folder_.file("missing.pla"));
    EXPECT_EQ(start_application(settings), Loading::run_ends);
    EXPECT_EQ(surface_.calls, std::vector<std::string>{"debug Start Application\n"});
    EXPECT_EQ(question_.asked, 1);
    EXPECT_EQ(surface_created, 0);
}

TEST_F(ApplicationTest, ShutDownStopsTheClockThenReleasesTheSurface) {
    start_application(settings_file(plane_file()));
    surface_.calls.clear();
    shut_down_application();
    EXPECT_EQ(surface_.calls, (std::vector<std::string>{"kill_event 7", "release_surface"}));
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    EXPECT_EQ(surface_created, 0);
    surface_.calls.clear();
    timer_.proc(7, 0, timer_.user, 0, 0);  // a late firing
    EXPECT_TRUE(surface_.calls.empty());
}

TEST_F(ApplicationTest, SizeChangesPauseAndRefitOnceTheSurfaceExists) {
    struct Case {
        const char* name;
        bool surface_created;
        bool minimized;
        std::int32_t paused_before;
        std::int32_t paused_after;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"minimised before start-up", false, true, 0, 0, {}},
        {"restored before start-up", false, false, 1, 1, {}},
        {"minimised", true, true, 0, 1, {}},
        {"restored", true, false, 1, 0, {"fit_to_client"}},
        {"restored while running", true, false, 0, 0, {"fit_to_client"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface_created = c.surface_created ? 1 : 0;
        frame_clock.frame_paused.store(c.paused_before);
        surface_.calls.clear();
        size_command(c.minimized);
        EXPECT_EQ(frame_clock.frame_paused.load(), c.paused_after);
        EXPECT_EQ(surface_.calls, c.calls);
    }
}

TEST_F(ApplicationTest, EscapeAsksForTheMinimiseWhichPausesEvenWhenTheSizeChangeComesAtOnce) {
    const testing::Watchdog watchdog(std::chrono::seconds(60));
    start_application(settings_file(plane_file()));
    EXPECT_EQ(char_command('s'), WindowRequest::none);
    EXPECT_EQ(testing::type_as_the_window(27), WindowRequest::minimise);
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    size_command(false);
    EXPECT_EQ(frame_clock.frame_paused.load(), 0);
}

TEST_F(ApplicationTest, RestartAndTheIKeyRelaunch) {
    start_application(settings_file(plane_file()));
    for (const bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "key i" : "Restart");
        flight_state.position.z = 12.0f;
        flight_state.crashed = 1;
        frame_clock.facts.crashed.store(true);
        if (by_key) {
            char_command('I');
        } else {
            restart_command();
        }
        EXPECT_EQ(flight_state.position.z, -1.8f);
        EXPECT_EQ(flight_state.crashed, 0);
        EXPECT_FALSE(frame_clock.facts.crashed.load());  // published before the next tick
    }
}

// Opening a plane mid-flight flies exactly what a fresh start with that file flies, whatever
// the plane before it set: the short file keeps the built-in values for its missing lines.
TEST_F(ApplicationTest, OpenPlaneIsAFreshStart) {
    const std::string short_plane = folder_.write("short.pla", "0.003\n0.005\n0.0012\n");
    const auto fly = [] {
        std::string texts;
        for (int tick = 0; tick < 200; ++tick) {
            frame_tick(3);
            texts += testing::flight_text() + "\n";
        }
        return texts;
    };
    start_application(settings_file(short_plane));
    ASSERT_EQ(question_.asked, 0);  // the settings file cuts a longer plane path to 79 characters
    const std::string fresh = fly();

    testing::reset_program_state();
    SetUp();
    start_application(settings_file(plane_file()));
    char_command('s');
    char_command('+');
    for (int tick = 0; tick < 50; ++tick) {
        frame_tick(3);
    }
    ASSERT_EQ(open_plane_command(short_plane).cannot_open, std::nullopt);
    EXPECT_EQ(fly(), fresh);
    EXPECT_EQ(plane_choice.chosen_file, short_plane);
    EXPECT_EQ(plane_choice.plane_in_use, short_plane);
}

TEST_F(ApplicationTest, OpenPlaneOfABadFileKeepsAll) {
    start_application(settings_file(plane_file()));
    for (int tick = 0; tick < 20; ++tick) {
        frame_tick(3);
    }
    const std::string before = testing::flight_text();
    EXPECT_EQ(open_plane_command(folder_.file("none.pla")).cannot_open, "No such file or directory");
    EXPECT_EQ(open_plane_command(folder_.file("")).cannot_open, "Is a directory");
    EXPECT_EQ(testing::flight_text(), before);
    EXPECT_EQ(question_.asked, 0);
    EXPECT_EQ(plane_choice.chosen_file, "");
    EXPECT_EQ(plane_choice.plane_in_use, folder_.file("test.pla"));
}

// The window's hold answers at once while a tick runs, one of minutes at a huge moves_per_frame,
// so that the window goes on answering; the next tick sees it.
TEST_F(ApplicationTest, TheHoldNeverWaitsForTheTickInProgress) {
    std::promise<void> locked;
    std::promise<void> release;
    std::thread tick([&] {
        const TickLock lock;
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    std::future<void> hold = std::async(std::launch::async, [] { hold_command(true); });
    const bool answered = hold.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    release.set_value();
    tick.join();
    hold.wait();
    EXPECT_TRUE(answered);
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    hold_command(false);
}

// The devices learn the plane that flies, by its file's name, before the joystick's first read at
// every loading: the start-up's, another plane opened, the built-in trainer's (no name).
TEST_F(ApplicationTest, DevicesLearnThePlaneFirst) {
    LoggingDevices devices;
    platform::services().controllers = &devices;
    const auto from = [&](const char* first) {
        const auto at = std::find(surface_.calls.begin(), surface_.calls.end(), first);
        return std::vector<std::string>(at, surface_.calls.end());
    };
    const std::string plane = plane_file();
    start_application(settings_file(plane));
    EXPECT_EQ(from("set_plane test.pla"),
              (std::vector<std::string>{"set_plane test.pla", "create_surface 1", "select_fill_colour 9", "get_position",
                                        "get_caps 64 70", "set_event 17 3"}))
        << ::testing::PrintToString(surface_.calls);
    const std::string other = folder_.write("Racer.PLA", "0.004\n0.007\n0.0015\n0.0065\n0.14\n0.07\n300\nT\nT\n");
    surface_.calls.clear();
    ASSERT_FALSE(open_plane_command(other).cannot_open);
    const std::vector<std::string> opened = from("set_plane Racer.PLA");
    ASSERT_FALSE(opened.empty()) << ::testing::PrintToString(surface_.calls);
    EXPECT_NE(std::find(opened.begin(), opened.end(), "get_caps 64 70"), opened.end());
    surface_.calls.clear();
    load_aircraft(folder_.file("missing.pla").c_str());  // the built-in trainer, after the question's Yes
    EXPECT_FALSE(from("set_plane ").empty()) << ::testing::PrintToString(surface_.calls);
    EXPECT_LT(std::find(surface_.calls.begin(), surface_.calls.end(), "set_plane "),
              std::find(surface_.calls.begin(), surface_.calls.end(), "get_position"));
}

// The pilot's Restart and restart key arm the throttle safety again; a replay's restart, another
// key and a restart without devices do not.
TEST_F(ApplicationTest, PilotsRestartArmsSafety) {
    LoggingDevices devices;
    platform::services().controllers = &devices;
    start_application(settings_file(plane_file()));
    struct Case {
        const char* name;
        void (*act)();
        int arms;
    };
    const Case cases[] = {
        {"File > Restart", [] { restart_command(); }, 1},
        {"key i", [] { char_command('i'); }, 1},
        {"key I", [] { char_command('I'); }, 1},
        {"key s", [] { char_command('s'); }, 0},
        {"a replay's restart", [] { const TickLock lock; restart_flight(); }, 0},
        {"a replay's key i", [] { const TickLock lock; type_recorded_char('i'); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface_.calls.clear();
        c.act();
        EXPECT_EQ(std::count(surface_.calls.begin(), surface_.calls.end(), "arm_throttle_safety"), c.arms);
    }
    platform::services().controllers = nullptr;
    restart_command();  // no devices: nothing to arm, and no crash
}

// The joystick is missing when it was asked for and no device could be read, at the loading or
// on the joystick key; switched off by the key, it is not.
TEST_F(ApplicationTest, JoystickMissingOnlyUnread) {
    joystick_.stick.attached = false;
    start_application(settings_file(plane_file()));
    EXPECT_FALSE(frame_clock.facts.joystick_on.load());
    EXPECT_TRUE(joystick_missing());
    joystick_.stick.attached = true;
    char_command('j');
    EXPECT_TRUE(frame_clock.facts.joystick_on.load());
    EXPECT_FALSE(joystick_missing());
    char_command('J');
    EXPECT_FALSE(frame_clock.facts.joystick_on.load());
    EXPECT_FALSE(joystick_missing());  // the pilot's choice
    joystick_.stick.attached = false;
    char_command('j');
    EXPECT_TRUE(joystick_missing());
    char_command('s');
    EXPECT_TRUE(joystick_missing());
}

// While no tick runs (a period of 0) the status bar still learns of the joystick switch.
TEST_F(ApplicationTest, KeyJPublishesTheJoystickSwitchAtOnce) {
    start_application(settings_file(plane_file()));
    ASSERT_TRUE(frame_clock.facts.joystick_on.load());
    char_command('j');
    EXPECT_FALSE(frame_clock.facts.joystick_on.load());
    char_command('j');
    EXPECT_TRUE(frame_clock.facts.joystick_on.load());
}

// The Air dialog's change: a new seed or other thermals start the air again from the seed, still
// air stops it, and a change of the wind, the gusts or the turbulence goes on with the air as it is.
TEST_F(ApplicationTest, TheAirDialogsChangeRestartsTheAirOnlyForAnotherSeedOrOtherThermals) {
    AirSettings base;
    base.wind_speed = 3.0;
    base.gusts = 2.0;
    base.thermals = 4;
    struct Case {
        const char* name;
        void (*change)(AirSettings&);
        bool restarts;
    };
    const Case cases[] = {
        {"the same air", [](AirSettings&) {}, false},
        {"another wind", [](AirSettings& a) { a.wind_speed = 8.0; a.wind_from = 120.0; }, false},
        {"other gusts", [](AirSettings& a) { a.gusts = 5.0; a.turbulence = 1.0; }, false},
        {"another seed", [](AirSettings& a) { a.air_seed = 2; }, true},
        {"more thermals", [](AirSettings& a) { a.thermals = 5; }, true},
        {"stronger thermals", [](AirSettings& a) { a.thermal_strength = 6.0; }, true},
        {"larger thermals", [](AirSettings& a) { a.thermal_size = 30.0; }, true},
        {"still air", [](AirSettings& a) { a = AirSettings{}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::services().question = &question_;
        start_application(settings_file(plane_file()));
        air_command(base);
        for (int tick = 0; tick < 20; ++tick) {
            frame_tick(3);
        }
        const AirState before = air_state;
        ASSERT_EQ(before.started, 1);
        AirSettings changed = base;
        c.change(changed);
        air_command(changed);
        EXPECT_EQ(flight_settings.air, changed);
        EXPECT_EQ(air_state.started, c.restarts ? 0 : 1);
        EXPECT_EQ(air_state.random, c.restarts ? 0u : before.random);
        EXPECT_EQ(air_state.thermals[0].x, c.restarts ? 0.0 : before.thermals[0].x);
    }
}

}  // namespace
}  // namespace avilo
