#include "window/air_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "game/settings.h"
#include "test_support/game_doubles.h"

namespace avilo {
namespace {

// Every number the bar shows is the shortest text that reads back as that very number.
TEST(AirTextsTest, NumbersAreShownShortestAndReadBackAsThemselves) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{5.0, "5"}, {2.5, "2.5"}, {0.1, "0.1"}, {270.0, "270"}, {-0.125, "-0.125"},
                          {1.0 / 3.0, "0.3333333333333333"}, {1e-300, "1e-300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(number_text(c.value), c.text);
        EXPECT_EQ(decimal_from_text(number_text(c.value)), c.value);
    }
}

// What Save writes reads back through the settings reader as the very air it saved, at the ends
// of every key's range, and the rest of the file as it was.
TEST(AirTextsTest, TheSavedAirReadsBackAsItWas) {
    const testing::TempFolder folder;
    const AirSettings air{1000.0, -360.0, 0.30000000000000004, 1.0, 16, 1000.0, 1.0, -2147483647 - 1};
    const std::string path = folder.write("AviloWin.ini", with_air_settings("[config]\nweather=CLEAR\n", air));
    const Settings read = read_settings(path);
    EXPECT_EQ(read.flight.air, air);
    EXPECT_EQ(read.flight.weather, "CLEAR");
}

}  // namespace
}  // namespace avilo
