/*
 * Covers the way sound settings travel between ini files and SoundSettings. Texts are written to a
 * temporary folder and read with read_sound_settings, which takes a list of files in order of
 * precedence. The reverse path turns settings into key and value pairs, merges them into an
 * existing text and reads that back. A value that cannot be read leaves the default in place.
 */
#include "sound/sound_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/game_doubles.h"

namespace avilo {
namespace {

void expect_settings(const SoundSettings& actual, const SoundSettings& expected) {
    EXPECT_EQ(actual.on, expected.on);
    EXPECT_EQ(actual.volume, expected.volume);
    EXPECT_EQ(actual.engine, expected.engine);
    EXPECT_EQ(actual.air, expected.air);
    EXPECT_EQ(actual.variometer, expected.variometer);
}

TEST(SoundSettingsTest, EachKeyIsReadOrKeepsItsDefault) {
    struct Case {
        const char* name;
        const char* lines;
        SoundSettings expected;
    };
    const SoundSettings silent{};
    // Changes one field of the defaults through a pointer to member. Since expect_settings
    // compares all five fields, a case also shows that its line left the other four alone.
    const auto with = [&](auto field, auto value) {
        SoundSettings settings = silent;
        settings.*field = value;
        return settings;
    };
    // A bad volume is refused, not clamped: 101 gives the default and not 100. 4294967346 is 2^32
    // + 50, so a reader that kept the low 32 bits would wrongly accept it as 50. The very long
    // number is 50 behind many zeros, and cutting it short would read as 0.
    const Case cases[] = {
        {"on", "sound=on", with(&SoundSettings::on, true)},
        {"yes in capitals", "sound=YES", with(&SoundSettings::on, true)},
        {"one, blanks and quotes around it", "  Sound = \"1\" ", with(&SoundSettings::on, true)},
        {"off", "sound=Off", silent},
        {"a word of neither", "sound=loud", silent},
        {"on with more after it", "sound=on please", silent},
        {"a switch given twice: the first line wins", "sound=on\nsound=off", with(&SoundSettings::on, true)},
        {"the engine off", "engine=no", with(&SoundSettings::engine, false)},
        {"the air off", "air=0", with(&SoundSettings::air, false)},
        {"the variometer off", "VARIOMETER=OFF", with(&SoundSettings::variometer, false)},
        {"the variometer off as the controls file says it", "variometer=False", with(&SoundSettings::variometer, false)},
        {"the engine on, as it was", "engine=yes", silent},
        {"an empty switch", "air=", silent},
        {"silent", "volume=0", with(&SoundSettings::volume, 0)},
        {"the loudest", "volume=100", with(&SoundSettings::volume, 100)},
        {"with a plus", "volume=+35", with(&SoundSettings::volume, 35)},
        {"quoted", "volume='7'", with(&SoundSettings::volume, 7)},
        {"beyond the loudest", "volume=101", silent},
        {"below silence", "volume=-1", silent},
        {"a decimal", "volume=50.5", silent},
        {"a number and a word", "volume=50 percent", silent},
        {"hexadecimal", "volume=0x20", silent},
        {"two signs", "volume=+-5", silent},
        {"beyond 32 bits", "volume=4294967346", silent},
        {"empty", "volume=", silent},
        {"a text too long to be whole",
         "volume=00000000000000000000000000000000000000000000000000000000000000000000000000000000000050", silent},
        {"every key at once", "sound=on\nvolume=25\nengine=off\nair=off\nvariometer=off",
         SoundSettings{true, 25, false, false, false}},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.write("AviloWin.ini", std::string("[sound]\n") + c.lines + "\n");
        expect_settings(read_sound_settings({file}), c.expected);
    }
}

// Each key comes from the first file that has it, as every other section's keys do: a later file
// fills in only what the earlier ones leave out, and a value the first cannot read is not looked
// for in the others. Keys of other sections are not sound's.
TEST(SoundSettingsTest, EachKeyComesFromTheFirstFileThatHasIt) {
    testing::TempFolder folder;
    const std::string own = folder.write("own.ini", "[config]\nsound=on\n[sound]\nvolume=30\nengine=maybe\n");
    const std::string shipped = folder.write("shipped.ini", "[sound]\nsound=on\nvolume=90\nengine=off\nair=off\n");
    // The switch comes from the second file, because the first has sound=on under [config], which
    // does not count. The volume is 30 from the first file, not 90. The engine keeps its default
    // although the second file says off, since the first file has the key with an unreadable
    // value. The air is found in the second file alone.
    SoundSettings expected;
    expected.on = true;
    expected.volume = 30;
    expected.air = false;
    expect_settings(read_sound_settings({own, shipped}), expected);
    // A file that does not exist and an empty list both give the defaults and no error.
    expect_settings(read_sound_settings({folder.file("missing.ini")}), SoundSettings{});
    expect_settings(read_sound_settings({}), SoundSettings{});
}

// What the Sound menu writes is what the next start reads: each setting, written into a file with
// other lines, reads back as it was.
TEST(SoundSettingsTest, TheValuesWrittenReadBackAsTheSettings) {
    testing::TempFolder folder;
    const SoundSettings cases[] = {
        SoundSettings{},
        SoundSettings{true, 0, false, true, false},
        SoundSettings{true, 100, true, false, true},
        SoundSettings{false, 55, false, false, false},
    };
    for (const SoundSettings& settings : cases) {
        const std::vector<platform::IniValue> values = sound_settings_values(settings);
        // The text already holds a volume of 7, which none of the cases uses, so an old value left
        // in force would show. The sound key under [config] is there to catch a value written into
        // the wrong section.
        const std::string text = platform::ini_with_values("[config]\nsound=off\n[sound]\nvolume=7\n", sound_section, values);
        expect_settings(read_sound_settings({folder.write("own.ini", text)}), settings);
    }
    const std::vector<platform::IniValue> values = sound_settings_values(SoundSettings{});
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].key, "sound");
    EXPECT_EQ(values[1].key, "volume");
    EXPECT_EQ(values[1].value, "80");
}

TEST(SoundSettingsTest, TheShippedFileIsSilent) {
    const std::string shipped = AVILO_SHIPPED_SETTINGS;
    // A missing file also reads as the defaults, so without this check the test could pass without
    // having read anything.
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    expect_settings(read_sound_settings({shipped}), SoundSettings{});
}

}  // namespace
}  // namespace avilo
