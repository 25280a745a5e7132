/*
 * Writes small settings files, reads them and checks where the values end up. The plane file, the
 * flight values and the air come back in the returned Settings, while the colours, the page flip
 * and the joystick ranges are written straight into program-wide records. Because those records
 * outlast a read, the fixture resets them before a test, and several tests first plant a value
 * that the read has to replace or keep.
 */
#include "game/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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

// The word is compared whole and without regard to case, after quotes and outer blanks are taken
// off. A missing key means cloudy, but a key with nothing after the equals sign does not: it is a
// value other than CLOUDY and gives the clear colours.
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
        // The colours of the case before would otherwise still be in place and could hide a read
        // that sets none.
        testing::reset_program_state();
        // For the missing key the file holds a different key, so the section exists and just this
        // one is absent.
        read_config(c.line != nullptr ? c.line : "page_flip=NO\n");
        EXPECT_EQ(scene_colours.sky_colour, c.cloudy ? 7 : 9);
        EXPECT_EQ(scene_colours.ground_colour, c.cloudy ? 7 : 10);
        EXPECT_EQ(scene_colours.line_colour, c.cloudy ? 8 : 0);
    }
}

// A missing key counts as NO and gives 0, while an empty value is something other than NO and
// gives 1. Even "0" and "off" switch the flip on, since the text is compared and not interpreted.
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
        // Neither result is 5, so the check fails if the read leaves the field untouched.
        drawing_surface.page_flip = 5;
        read_config(c.line != nullptr ? c.line : "weather=CLOUDY\n");
        EXPECT_EQ(drawing_surface.page_flip, c.page_flip);
    }
}

TEST_F(SettingsTest, MissingFileGivesEveryDefault) {
    // Odd values that no default would give. They must survive the read, because a missing range
    // key keeps whatever the field already holds.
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

// These values are not limited to a sensible range when read: -3 moves per frame comes back as -3,
// and it is the start of the frame clock that turns a negative count into 0. The period accepts
// hexadecimal, so 0x10 gives 16. The plane name is the exception, cut from 100 characters to 79.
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

// Each air key is read as the whole of its text, a decimal in the C locale or a whole number; a
// value that is no such number, or lies outside the key's range, keeps the key's default.
TEST_F(SettingsTest, AirValuesAreReadWholeAndWithinTheirRanges) {
    struct Case {
        const char* name;
        const char* line;
        AirSettings expected;
    };
    const AirSettings still{};
    // Builds an expected result: the default air with one field changed. The field is passed as a
    // pointer to member, so the same lambda serves the decimal and the whole-number fields.
    const auto with = [&](auto field, auto value) {
        AirSettings air = still;
        air.*field = value;
        return air;
    };
    // The rows pair values at a limit with values just past it: 16 thermals are taken and 17 are
    // not, 360 degrees are and 361 are not. "+25e-1" is 25 times 0.1, so 2.5. The lowest seed is
    // written as -2147483647 - 1 because 2147483648 does not fit an int. The last row would give 5
    // if a shortened text were accepted, so it checks that a cut-off value is refused.
    const Case cases[] = {
        {"a whole wind", "wind_speed=5", with(&AirSettings::wind_speed, 5.0)},
        {"a decimal wind", "wind_speed = 2.5 ", with(&AirSettings::wind_speed, 2.5)},
        {"quoted, with a plus and an exponent", "wind_speed=\"+25e-1\"", with(&AirSettings::wind_speed, 2.5)},
        {"a point without digits after it", "gusts=3.", with(&AirSettings::gusts, 3.0)},
        {"a direction west of north", "wind_from=-90", with(&AirSettings::wind_from, -90.0)},
        {"a whole direction round", "wind_from=360", with(&AirSettings::wind_from, 360.0)},
        {"turbulence at its most", "turbulence=1", with(&AirSettings::turbulence, 1.0)},
        {"the most thermals", "thermals=16", with(&AirSettings::thermals, 16)},
        {"a strength", "thermal_strength=0.75", with(&AirSettings::thermal_strength, 0.75)},
        {"a size", "thermal_size=40", with(&AirSettings::thermal_size, 40.0)},
        {"a negative seed", "air_seed=-2147483648", with(&AirSettings::air_seed, -2147483647 - 1)},
        {"a decimal comma", "wind_speed=2,5", still},
        {"a number and a word", "wind_speed=5 knots", still},
        {"a word", "wind_speed=calm", still},
        {"empty", "wind_speed=", still},
        {"hexadecimal", "wind_speed=0x5", still},
        {"infinite", "wind_speed=inf", still},
        {"not a number", "gusts=nan", still},
        {"beyond a double", "gusts=1e999", still},
        {"two signs", "wind_speed=+-5", still},
        {"a negative wind", "wind_speed=-5", still},
        {"beyond the strongest wind", "wind_speed=1000.5", still},
        {"beyond a whole turn", "wind_from=361", still},
        {"turbulence above 1", "turbulence=1.5", still},
        {"negative gusts", "gusts=-1", still},
        {"too many thermals", "thermals=17", still},
        {"negative thermals", "thermals=-1", still},
        {"a decimal count", "thermals=2.5", still},
        {"a thermal of no size", "thermal_size=0", still},
        {"a negative strength", "thermal_strength=-1", still},
        {"a seed beyond 32 bits", "air_seed=2147483648", still},
        {"a seed in hexadecimal", "air_seed=0x10", still},
        {"a value too long to be whole", "wind_speed=5.00000000000000000000000000000000000000000000000000000000000000000000000000000", still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings settings = read_settings(folder_.write("AviloWin.ini", std::string("[air]\n") + c.line + "\n"));
        // The whole record is compared, so a line that also changed some other air field would
        // fail.
        EXPECT_EQ(settings.flight.air, c.expected);
    }
}

// Each air key comes from the first file that has it, as every other key does: a later file
// fills in only what the earlier ones leave out, and a value the first cannot read is not looked
// for in the others.
TEST_F(SettingsTest, EachAirKeyComesFromTheFirstFileThatHasIt) {
    const std::string own = folder_.write("own.ini", "[config]\nweather=CLEAR\n[air]\nwind_speed=5\ngusts=calm\n");
    const std::string shipped =
        folder_.write("shipped.ini", "[air]\nwind_speed=7\nwind_from=270\ngusts=2\nair_seed=9\n");
    // The order of the list is the order of precedence: the first file wins.
    const Settings settings = read_settings(std::vector<std::string>{own, shipped});
    AirSettings expected;
    expected.wind_speed = 5.0;
    expected.wind_from = 270.0;
    expected.air_seed = 9;
    EXPECT_EQ(settings.flight.air, expected);
}

TEST_F(SettingsTest, TheDefaultFileHoldsTheDefaults) {
    // The AviloWin.ini shipped with the program gives what a missing file gives.
    const std::string shipped = AVILO_SHIPPED_SETTINGS;
    // Without this check the test could pass for the wrong reason, since a missing file gives
    // nearly the same values.
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    // Unlike a missing file, the shipped one names the joystick ranges, so 1 and 2 must be
    // replaced by 80. The page flip is planted as 5 for the same purpose.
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
    EXPECT_EQ(settings.flight.air, AirSettings{});
}

}  // namespace
}  // namespace avilo
