#include "game/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "controls/joystick.h"
#include "platform/program_path.h"
#include "test_support/game_doubles.h"
#include "view/drawing_surface.h"
#include "world/world.h"

namespace avilo {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }

    // Reads a settings file of section [config] holding the given lines.
    Settings read_config(const std::string& lines) { return read_settings(folder_.write("AviloWin.ini", "[config]\n" + lines)); }

    testing::TempFolder folder_;
};

TEST_F(SettingsTest, WeatherChoosesTheColours) {
    struct Case {
        const char* name;
        const char* line;  // nullptr: no weather key
        bool cloudy;
    };
    const Case cases[] = {
        {"lower case", "weather=cloudy\n", true},
        {"mixed case", "weather=Cloudy\n", true},
        {"upper case", "weather=CLOUDY\n", true},
        {"quoted with blanks", "weather = \"cLoUdY\" \n", true},
        {"missing", nullptr, true},
        {"clear", "weather=CLEAR\n", false},
        {"sunny", "weather=sunny\n", false},
        {"empty", "weather=\n", false},
        {"longer", "weather=CLOUDY2\n", false},
        {"shorter", "weather=CLOUD\n", false},
        {"inner blank", "weather=CLOU DY\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        read_config(c.line != nullptr ? c.line : "page_flip=NO\n");
        EXPECT_EQ(scene_colours.sky_colour, c.cloudy ? 7 : 9);
        EXPECT_EQ(scene_colours.ground_colour, c.cloudy ? 7 : 10);
        EXPECT_EQ(scene_colours.line_colour, c.cloudy ? 8 : 0);
    }
}

TEST_F(SettingsTest, PageFlipIsOnForAnythingButNo) {
    struct Case {
        const char* name;
        const char* line;  // nullptr: no page_flip key
        std::int32_t page_flip;
    };
    const Case cases[] = {
        {"lower case", "page_flip=no\n", 0},
        {"mixed case", "page_flip=No\n", 0},
        {"upper case", "page_flip=NO\n", 0},
        {"missing", nullptr, 0},
        {"yes", "page_flip=YES\n", 1},
        {"zero", "page_flip=0\n", 1},
        {"off", "page_flip=off\n", 1},
        {"empty", "page_flip=\n", 1},
        {"none", "page_flip=NONE\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        drawing_surface.page_flip = 5;
        read_config(c.line != nullptr ? c.line : "weather=CLOUDY\n");
        EXPECT_EQ(drawing_surface.page_flip, c.page_flip);
    }
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
    joystick_state.joy_x_range = 55;
    joystick_state.joy_y_range = 66;
    const Settings settings = read_settings(folder_.file("nothing.ini"));
    EXPECT_STREQ(settings.plane_file, "trner486.pla");
    EXPECT_EQ(settings.flight.moves_per_frame, 1);
    EXPECT_EQ(settings.flight.frame_period_ms, 30);
    EXPECT_EQ(joystick_state.joy_x_range, 55);  // the defaults are the fields' own values
    EXPECT_EQ(joystick_state.joy_y_range, 66);
    EXPECT_EQ(scene_colours.sky_colour, 7);
    EXPECT_EQ(drawing_surface.page_flip, 0);
}

TEST_F(SettingsTest, ValuesAreTakenAsWritten) {
    const std::string long_name(100, 'p');
    const Settings settings = read_config("plane_file=" + long_name +
                                          "\nmoves_per_frame=-3\nframe_period_ms=0x10\njoy_x_range=64\n"
                                          "joy_y_range=-5\n");
    EXPECT_EQ(std::string(settings.plane_file), long_name.substr(0, 79));
    EXPECT_EQ(settings.flight.moves_per_frame, -3);
    EXPECT_EQ(settings.flight.frame_period_ms, 16);
    EXPECT_EQ(joystick_state.joy_x_range, 64);
    EXPECT_EQ(joystick_state.joy_y_range, -5);
}

TEST_F(SettingsTest, TheDefaultFileHoldsTheDefaults) {
    // The AviloWin.ini shipped with the program gives what a missing file gives.
    const std::string shipped = AVILO_SHIPPED_SETTINGS;
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    joystick_state.joy_x_range = 1;
    joystick_state.joy_y_range = 2;
    drawing_surface.page_flip = 5;
    const Settings settings = read_settings(shipped);
    EXPECT_STREQ(settings.plane_file, "trner486.pla");
    EXPECT_EQ(settings.flight.moves_per_frame, 1);
    EXPECT_EQ(settings.flight.frame_period_ms, 30);
    EXPECT_EQ(joystick_state.joy_x_range, 80);
    EXPECT_EQ(joystick_state.joy_y_range, 80);
    EXPECT_EQ(scene_colours.sky_colour, 7);
    EXPECT_EQ(drawing_surface.page_flip, 0);
}

}  // namespace
}  // namespace avilo
