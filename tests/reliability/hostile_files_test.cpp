// Hostile plane files and settings files, each read by the real reader and then run through the
// real start-up, frame ticks and shut-down with platform doubles. Every row states what the
// program does with it: a silent default, the question about the default airplane, or the
// values as read. None may crash or hang; a watchdog aborts a test that does not finish.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "aircraft/plane_file.h"
#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "hostile_bytes.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"
#include "sim/vector_helpers.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

using namespace std::string_literals;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr AircraftParams defaults = default_aircraft_params;

std::uint64_t bits(double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

std::string utf16(const std::string& ascii) {
    std::string text = "\xff\xfe";
    for (const char c : ascii) {
        text += c;
        text += '\0';
    }
    return text;
}

// The value of a line of 254 ones, the most a plane-file line holds.
const double ones = std::strtod(std::string(254, '1').c_str(), nullptr);

std::vector<std::string>* debug_log = nullptr;
void log_debug_output(const char* text) { debug_log->push_back(text); }

bool is_unit(const Vector3& v) { return std::fabs(vector_length(v) - 1.0) < 1e-6; }

// A folder of its own for each test with a short path, made the current directory for the
// test, so relative plane-file names are looked up in it as the program looks them up.
class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        folder_ = std::filesystem::temp_directory_path() / ("avilo_rel_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previous_directory_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);

        debug_log = &debug_;
        install_doubles();
    }
    void TearDown() override {
        std::filesystem::current_path(previous_directory_);
        std::error_code ignored;
        std::filesystem::permissions(folder_ / "plane.pla", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
        debug_log = nullptr;
    }

    void install_doubles() {
        platform::Services& s = platform::services();
        s.surface = &surface_;
        s.joystick = &stick_;
        s.timer = &timer_;
        s.question = &question_;
        s.debug_output = log_debug_output;
    }

    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << content;
        return (folder_ / name).string();
    }

    // Fires the timer's procedure as the platform would, `ticks` times, when a timer was made.
    void fire(int ticks) {
        for (int i = 0; i < ticks && timer_.proc != nullptr; ++i) {
            timer_.proc(frame_clock.frame_timer_id, 0, timer_.user, 0, 0);
            ASSERT_TRUE(is_unit(flight_state.forward) && is_unit(flight_state.side) && is_unit(flight_state.up))
                << "tick " << i;
        }
    }

    int flips() const {
        int count = 0;
        for (const std::string& call : surface_.calls) {
            count += call == "flip_page" ? 1 : 0;
        }
        return count;
    }

    // A bound far beyond any of these tests' run time, also under the sanitizers.
    testing::Watchdog watchdog_{std::chrono::seconds(300)};
    std::filesystem::path folder_;
    std::filesystem::path previous_directory_;
    std::vector<std::string> debug_;
    std::vector<std::string> timer_log_;
    testing::RecordingSurface surface_;
    testing::ScriptedJoystick stick_;
    testing::LoggingTimer timer_{timer_log_};
    testing::AnsweringQuestion question_;
};

// ---------------------------------------------------------------------------------------------
// Plane files.

enum class Made { file, missing, directory, unreadable };

struct PlaneCase {
    const char* name;
    Made made;
    std::string content;
    bool asks;                // the question about the default airplane is asked (and answered Yes)
    AircraftParams expected;  // what the reader leaves, compared bit for bit
};

class HostilePlaneFileTest : public HostileFilesTest, public ::testing::WithParamInterface<PlaneCase> {
protected:
    // Makes the plane file of the row and returns its path.
    std::string make_plane_file(const PlaneCase& c) {
        const std::string path = (folder_ / "plane.pla").string();
        switch (c.made) {
            case Made::file: write("plane.pla", c.content); break;
            case Made::missing: break;
            case Made::directory: std::filesystem::create_directory(path); break;
            case Made::unreadable:
                write("plane.pla", c.content);
                ::chmod(path.c_str(), 0);
                break;
        }
        return path;
    }
};

const PlaneCase plane_cases[] = {
    {"missing", Made::missing, "", true, defaults},
    {"directory", Made::directory, "", true, defaults},
    {"unreadable", Made::unreadable, "0.004\n", true, defaults},
    {"empty", Made::file, "", false, defaults},
    {"binary_bytes_0_to_255", Made::file, testing::bytes_0_to_255(), false, defaults},
    // Every line after the first starts with the NUL half of a UTF-16 character: no number
    // scans, and a NUL is not an F, so both flags turn on.
    {"utf16_text", Made::file, utf16("0.004\n0.007\n0.0015\n0.0065\n0.14\n0.07\n300\nF\nF\n"), false,
     {0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256.0, 1, 1}},
    {"one_line_of_a_million_ones", Made::file, std::string(1 << 20, '1'), false,
     {ones, ones, ones, ones, ones, ones, ones, 1, 1}},
    {"nul_bytes", Made::file, "0.004\0 9\n\0 0.5\n0.0015\n"s, false,
     {0.004, 0.0066, 0.0015, 0.0066, 0.133, 0.066, 256.0, 1, 0}},
    {"extreme_numbers", Made::file, "1e308\n-0\nnan\ninf\n0x1p3\n-inf\n4.9e-324\nF\nF\n", false,
     {1e308, -0.0, nan, inf, 8.0, -inf, 4.9e-324, 0, 0}},
    {"numbers_beyond_double", Made::file, "1e999\n-1e999\n1e-999\n", false,
     {inf, -inf, 0.0, 0.0066, 0.133, 0.066, 256.0, 1, 0}},
    {"all_zero", Made::file, "0\n0\n0\n0\n0\n0\n0\n0\n0\n", false, {0, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"all_minus_one", Made::file, "-1\n-1\n-1\n-1\n-1\n-1\n-1\n", false, {-1, -1, -1, -1, -1, -1, -1, 1, 0}},
};

TEST_P(HostilePlaneFileTest, ReaderKeepsWhatItCannotReadAndTheProgramFliesOn) {
    const PlaneCase& c = GetParam();
    if (c.made == Made::unreadable && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permissions";
    }
    const std::string path = make_plane_file(c);

    // The reader alone.
    EXPECT_TRUE(read_plane_file(path.c_str()));
    EXPECT_EQ(question_.asked, c.asks ? 1 : 0);
    if (c.asks) {
        EXPECT_EQ(question_.text, "Could not find specified file. Use default airplane?");
        EXPECT_EQ(question_.caption, "Error");
    }
    const AircraftParams& p = aircraft_params;
    const double read[] = {p.thrust_coef, p.drag_coef, p.lift_coef, p.gravity, p.roll_coef, p.pitch_coef, p.view_scale};
    const double expected[] = {c.expected.thrust_coef, c.expected.drag_coef, c.expected.lift_coef, c.expected.gravity,
                               c.expected.roll_coef,   c.expected.pitch_coef, c.expected.view_scale};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bits(read[i]), bits(expected[i])) << "number " << i + 1 << ": " << read[i];
    }
    EXPECT_EQ(p.joystick_enabled, c.expected.joystick_enabled);
    EXPECT_EQ(p.joystick_throttle, c.expected.joystick_throttle);

    // The program: start-up with a settings file that names the plane file, a hundred ticks of
    // five steps, shut-down. Inf and NaN may fill the flight; nothing else may go wrong.
    testing::reset_program_state();
    install_doubles();
    question_.asked = 0;
    ASSERT_EQ(start_application(write("AviloWin.ini", "[config]\nplane_file=" + path + "\nmoves_per_frame=5\n")),
              Loading::flying);
    EXPECT_EQ(question_.asked, c.asks ? 1 : 0);
    EXPECT_EQ(bits(aircraft_params.thrust_coef), bits(c.expected.thrust_coef));
    ASSERT_EQ(timer_log_, std::vector<std::string>{"set_event 30 5"});
    fire(100);
    EXPECT_EQ(flips(), 100);
    shut_down_application();
    EXPECT_EQ(timer_log_.back(), "kill_event 7");
    EXPECT_EQ(debug_, std::vector<std::string>{"Start Application\n"});
}

INSTANTIATE_TEST_SUITE_P(Rows, HostilePlaneFileTest, ::testing::ValuesIn(plane_cases),
                         [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Settings files.

// A plane file name of exactly 79 characters, the longest the settings keep, and one of 80
// whose first 79 characters name no file.
const std::string name_79 = std::string(75, 'p') + ".pla";
const std::string name_80 = std::string(76, 'q') + ".pla";

struct SettingsCase {
    const char* name;
    std::string content;
    bool asks;                 // the plane file it names cannot be opened
    const char* timer;         // what the timer is asked, or "" when no timer is made
    std::int32_t sky_colour;   // 7 for the cloudy default, 9 for any other weather
    std::int32_t page_flip;
    double thrust_coef;        // tells which plane file was flown: 0.004 the default name's,
                               // 0.005 the 79-character name's, 0.0035 the built-in aircraft
    int ticks;                 // timer firings run after start-up
};

const SettingsCase settings_cases[] = {
    {"missing_file", "", false, "set_event 30 1", 7, 0, 0.004, 20},  // no AviloWin.ini is written
    {"empty", "", false, "set_event 30 1", 7, 0, 0.004, 20},
    {"binary_bytes_0_to_255", testing::bytes_0_to_255(), false, "set_event 30 1", 7, 0, 0.004, 20},
    {"million_character_line_before_the_section", std::string(1 << 20, 'x') + "\n[config]\nmoves_per_frame=2\n",
     false, "set_event 30 2", 7, 0, 0.004, 20},
    {"million_character_weather", "[config]\nweather=" + std::string(1 << 20, 'C'), false, "set_event 30 1", 9, 0,
     0.004, 20},
    // A NUL byte ends a text value, and digits end at it.
    {"nul_bytes", "[config]\nweather=CLOUDY\0x\nmoves_per_frame=4\0 2\npage_flip=\0NO\n"s, false,
     "set_event 30 4", 7, 1, 0.004, 20},
    {"numbers_as_text", "[config]\nmoves_per_frame=1e308\nframe_period_ms=0x1p3\njoy_x_range=nan\njoy_y_range=-0\n",
     false, "set_event 1 1", 7, 0, 0.004, 20},
    {"period_inf", "[config]\nframe_period_ms=inf\n", false, "", 7, 0, 0.004, 0},
    {"plane_file_missing", "[config]\nplane_file=no such.pla\n", true, "set_event 30 1", 7, 0, 0.0035, 20},
    {"plane_file_a_directory", "[config]\nplane_file=folder\n", true, "set_event 30 1", 7, 0, 0.0035, 20},
    {"plane_file_empty_name", "[config]\nplane_file=\n", true, "set_event 30 1", 7, 0, 0.0035, 20},
    // A device holds no plane: it is a file that cannot be opened, and the question is asked.
    {"plane_file_dev_zero", "[config]\nplane_file=/dev/zero\n", true, "set_event 30 1", 7, 0, 0.0035, 20},
    {"plane_file_of_79_characters", "[config]\nplane_file=" + name_79 + "\n", false, "set_event 30 1", 7, 0, 0.005,
     20},
    {"plane_file_cut_to_79_characters", "[config]\nplane_file=" + name_79 + "-and-more\n", false, "set_event 30 1",
     7, 0, 0.005, 20},
    {"plane_file_of_80_characters", "[config]\nplane_file=" + name_80 + "\n", true, "set_event 30 1", 7, 0, 0.0035,
     20},
    {"period_0", "[config]\nframe_period_ms=0\n", false, "", 7, 0, 0.004, 0},
    {"period_minus_5", "[config]\nframe_period_ms=-5\n", false, "", 7, 0, 0.004, 0},
    {"period_2147483648_wraps_negative", "[config]\nframe_period_ms=2147483648\n", false, "", 7, 0, 0.004, 0},
    {"period_2147483647", "[config]\nframe_period_ms=2147483647\n", false, "set_event 2147483647 1", 7, 0, 0.004, 20},
    {"moves_minus_1", "[config]\nmoves_per_frame=-1\n", false, "set_event 30 0", 7, 0, 0.004, 20},
    {"moves_4294967295_wraps_to_minus_1", "[config]\nmoves_per_frame=4294967295\n", false, "set_event 30 0", 7, 0,
     0.004, 20},
    // One tick of a million steps takes a while and ends; it is run once.
    {"moves_1000000", "[config]\nmoves_per_frame=1000000\n", false, "set_event 30 1000000", 7, 0, 0.004, 1},
};

class HostileSettingsFileTest : public HostileFilesTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(HostileSettingsFileTest, StartUpTakesDefaultsOrAsksAndTicksAndShutsDown) {
    const SettingsCase& c = GetParam();
    write("trner486.pla", "0.004\n");
    write(name_79, "0.005\n");
    write(name_80, "0.006\n");
    std::filesystem::create_directory(folder_ / "folder");
    const std::string settings =
        std::string(c.name) == "missing_file" ? (folder_ / "AviloWin.ini").string() : write("AviloWin.ini", c.content);

    ASSERT_EQ(start_application(settings), Loading::flying);
    EXPECT_EQ(question_.asked, c.asks ? 1 : 0);
    EXPECT_EQ(bits(aircraft_params.thrust_coef), bits(c.thrust_coef)) << aircraft_params.thrust_coef;
    EXPECT_EQ(scene_colours.sky_colour, c.sky_colour);
    EXPECT_EQ(drawing_surface.page_flip, c.page_flip);
    EXPECT_EQ(timer_log_, *c.timer == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.timer});

    const FlightState before = flight_state;
    fire(c.ticks);
    EXPECT_EQ(flips(), timer_.proc != nullptr ? c.ticks : 0);
    if (timer_.user == 0 && timer_.proc != nullptr) {
        // A tick of no steps leaves the aircraft where it was launched.
        EXPECT_EQ(std::memcmp(&before.position, &flight_state.position, sizeof before.position), 0);
    }
    shut_down_application();
    EXPECT_EQ(frame_clock.frame_paused.load(), 1);
    EXPECT_EQ(debug_, std::vector<std::string>{"Start Application\n"});
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileSettingsFileTest, ::testing::ValuesIn(settings_cases),
                         [](const ::testing::TestParamInfo<SettingsCase>& info) {
                             return std::string(info.param.name);
                         });

// The longest period the timer accepts, on the real timer thread: no tick comes within the test,
// and shut-down ends the timer that is waiting out its first period instead of waiting with it.
TEST_F(HostileFilesTest, LongestPeriodOnTheRealTimerDoesNotHoldUpShutDown) {
    platform::ThreadTimer timer;
    platform::services().timer = &timer;
    write("trner486.pla", "0.004\n");
    ASSERT_EQ(start_application(write("AviloWin.ini", "[config]\nframe_period_ms=2147483647\n")), Loading::flying);
    EXPECT_NE(frame_clock.frame_timer_id, 0u);
    shut_down_application();
    EXPECT_EQ(flips(), 0);
}

}  // namespace
}  // namespace avilo
