/*
 * Each case passes a whole ini text through ini_with_values, asking for the same two keys in
 * section air, and compares the complete result, so an unwanted change anywhere in the text shows.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace avilo::platform {
namespace {

// Only the section's keys change; comments, blank lines, unknown keys and other sections stay
// byte for byte, whatever the case, the blanks or the line ends.
TEST(IniTextTest, WithValuesChangesOnlyTheSectionsKeys) {
    // Keys the section lacks are added in this order.
    const std::vector<IniValue> values = {{"wind_speed", "5"}, {"gusts", "2.5"}};
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // A replaced line is written anew, so its indentation and trailing comment go. Missing keys
    // follow the section's last key, ahead of blank lines and comments, or come right under the
    // heading if it has no key. Added lines take the line end the text uses. With [air] twice,
    // wind_speed is added to the first although the second has one, since a reader stops at the
    // first.
    const Case cases[] = {
        {"no file yet", "", "[air]\nwind_speed=5\ngusts=2.5\n"},
        {"no such section, no last line end", "[config]\nweather=CLEAR",
         "[config]\nweather=CLEAR\n\n[air]\nwind_speed=5\ngusts=2.5\n"},
        {"keys replaced in place, the rest kept",
         "; my settings\n[config]\nweather=CLEAR\n\n[ Air ] ; moving\nmy_key = 7\n  WIND_SPEED = 3 ; old\n; note\n"
         "gusts=1\n\n[other]\nwind_speed=9\n",
         "; my settings\n[config]\nweather=CLEAR\n\n[ Air ] ; moving\nmy_key = 7\nwind_speed=5\n; note\n"
         "gusts=2.5\n\n[other]\nwind_speed=9\n"},
        {"a missing key after the section's last key",
         "[air]\nthermals=3\n\n; the next one\n[config]\npage_flip=YES\n",
         "[air]\nthermals=3\nwind_speed=5\ngusts=2.5\n\n; the next one\n[config]\npage_flip=YES\n"},
        {"an empty section at the end without a line end", "[config]\r\nweather=CLEAR\r\n[air]",
         "[config]\r\nweather=CLEAR\r\n[air]\r\nwind_speed=5\r\ngusts=2.5\r\n"},
        {"only the first of a key and of the section, as the reader takes them",
         "[air]\ngusts=1\ngusts=4\n[air]\nwind_speed=8\n",
         "[air]\ngusts=2.5\ngusts=4\nwind_speed=5\n[air]\nwind_speed=8\n"},
        {"a commented key is no key", "[air]\n;wind_speed=1\n", "[air]\nwind_speed=5\ngusts=2.5\n;wind_speed=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini_with_values(c.text, "air", values), c.expected);
    }
}

}  // namespace
}  // namespace avilo::platform
