/*
 * Ini files are written to a temporary folder and read back through get_private_profile_string and
 * get_private_profile_int. The fixture gives each test its own folder and one file path in it,
 * which write fills afresh and read_text looks a key up in. Most tests are tables whose cases
 * replace that file in turn, so a case depends only on what it wrote itself. The last test puts
 * things other than ordinary text files at the same path.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        avilo::testing::reset_program_state();
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("profile_file_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "test.ini").string();
    }
    void TearDown() override {
        // Not every test creates path_, so changing its permissions can fail; the overloads taking
        // an error code report that instead of throwing.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    // Binary mode keeps carriage returns and NUL bytes as given. The stream closes on return, so
    // the content is in the file before anything reads it.
    void write(const std::string& content) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << content;
    }
    // The size must be from 1 to 4096: out holds no more, and with 0 nothing would be written for
    // the length check to measure. The default of 80 leaves room for 79 characters.
    std::string read_text(const char* section, const char* key, const char* fallback, std::size_t size = 80) {
        char out[4096];
        const std::size_t copied = get_private_profile_string(section, key, fallback, out, size, path_.c_str());
        // The count returned leaves out the terminating nul.
        EXPECT_EQ(copied, std::char_traits<char>::length(out));
        return out;
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(ProfileFileTest, TextsFollowTheProfileRules) {
    struct Case {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        const char* expected;
    };
    // Blanks are trimmed before the quotes are removed, so those inside the quotes survive. Only
    // the first [config] is searched: a key found only in a second one gives the default. A key
    // with an empty value counts as present and gives the empty text, not the default.
    const Case cases[] = {
        {"plain", "[config]\nweather=CLEAR\n", "config", "weather", "CLEAR"},
        {"section name in any case", "[CoNfIg]\nweather=CLEAR\n", "config", "weather", "CLEAR"},
        {"key name in any case", "[config]\nWEATHER=CLEAR\n", "config", "Weather", "CLEAR"},
        {"blanks around names and value", "  [ config ]  \n\t weather \t=  CLEAR sky \r\n", "config", "weather",
         "CLEAR sky"},
        {"comment line is no key", "[config]\n;weather=CLEAR\n", "config", "weather", "dflt"},
        {"indented comment", "[config]\n   ; weather=CLEAR\nweather=RAIN\n", "config", "weather", "RAIN"},
        {"semicolon inside a value stays", "[config]\nweather=CLEAR ; sunny\n", "config", "weather",
         "CLEAR ; sunny"},
        {"double quotes removed", "[config]\nweather=\" CLEAR \"\n", "config", "weather", " CLEAR "},
        {"single quotes removed", "[config]\nweather='CLEAR'\n", "config", "weather", "CLEAR"},
        {"mismatched quotes stay", "[config]\nweather=\"CLEAR'\n", "config", "weather", "\"CLEAR'"},
        {"one quote alone stays", "[config]\nweather=\"\n", "config", "weather", "\""},
        {"only the outer quotes go", "[config]\nweather=\"\"x\"\"\n", "config", "weather", "\"x\""},
        {"first matching key wins", "[config]\nweather=ONE\nweather=TWO\n", "config", "weather", "ONE"},
        {"first matching section wins", "[config]\nother=1\n[config]\nweather=TWO\n", "config", "weather", "dflt"},
        {"key of another section", "[other]\nweather=CLEAR\n[config]\n", "config", "weather", "dflt"},
        {"key before any section", "weather=CLEAR\n[config]\n", "config", "weather", "dflt"},
        {"section after another", "[other]\nweather=A\n[config]\nweather=B\n", "config", "weather", "B"},
        {"key line without equals", "[config]\nweather\nweather CLEAR\n", "config", "weather", "dflt"},
        {"equals in the value", "[config]\nweather=a=b\n", "config", "weather", "a=b"},
        {"empty value is present", "[config]\nweather=\n", "config", "weather", ""},
        {"blank value is present", "[config]\nweather=   \n", "config", "weather", ""},
        {"missing key", "[config]\nother=1\n", "config", "weather", "dflt"},
        {"missing section", "[other]\nweather=1\n", "config", "weather", "dflt"},
        {"last line without newline", "[config]\nweather=CLEAR", "config", "weather", "CLEAR"},
        {"carriage returns", "[config]\r\nweather=CLEAR\r\n", "config", "weather", "CLEAR"},
        {"prefix of a key is not the key", "[config]\nweath=A\nweatherx=B\n", "config", "weather", "dflt"},
        {"section without closing bracket", "[config\nweather=CLEAR\n", "config", "weather", "CLEAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
        EXPECT_EQ(read_text(c.section, c.key, "dflt"), c.expected);
    }
}

TEST_F(ProfileFileTest, TextsAreCutToOneLessThanTheBuffer) {
    const std::string long_value(100, 'v');
    write("[config]\nplane_file=" + long_value + "\n");
    EXPECT_EQ(read_text("config", "plane_file", ""), std::string(79, 'v'));
    // One byte has room only for the nul.
    EXPECT_EQ(read_text("config", "plane_file", "", 1), "");
    // The default is cut in the same way as a value from the file.
    EXPECT_EQ(read_text("config", "missing", long_value.c_str()), std::string(79, 'v'));

    // With a size of 0 not even a nul may be written. This calls the function directly because
    // read_text would go on to measure a buffer that was never filled.
    char untouched[2] = {'x', 'y'};
    EXPECT_EQ(get_private_profile_string("config", "plane_file", "", untouched, 0, path_.c_str()), 0u);
    EXPECT_EQ(untouched[0], 'x');
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
    const std::string missing = (folder_ / "nothing.ini").string();
    char out[80];
    // 6 is the length of CLOUDY: the default is counted like a value that was found.
    EXPECT_EQ(get_private_profile_string("config", "weather", "CLOUDY", out, sizeof out, missing.c_str()), 6u);
    EXPECT_STREQ(out, "CLOUDY");
    EXPECT_EQ(get_private_profile_int("config", "joy_x_range", 80, missing.c_str()), 80);
}

TEST_F(ProfileFileTest, IntegersAreReadUpToTheFirstOtherCharacter) {
    struct Case {
        const char* name;
        const char* line;  // the whole key line, or nullptr for no key at all
        std::int32_t expected;
    };
    // A value without digits gives 0, while an empty, blank or missing one gives the default 99.
    // Too large a number wraps to its low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and
    // 0x1FFFFFFFF leaves 0xFFFFFFFF, which is -1 when signed.
    const Case cases[] = {
        {"decimal", "n=42", 42},
        {"plus sign", "n=+42", 42},
        {"minus sign", "n=-42", -42},
        {"hexadecimal", "n=0x1F", 31},
        {"hexadecimal capital X", "n=0XfF", 255},
        {"negative hexadecimal", "n=-0x10", -16},
        {"hexadecimal prefix without digits", "n=0x", 0},
        {"trailing letters", "n=12abc", 12},
        {"no digits", "n=abc", 0},
        {"sign alone", "n=-", 0},
        {"blank after sign", "n=- 5", 0},
        {"leading blanks", "n= \t 17", 17},
        {"inner blank ends the number", "n=1 2", 1},
        {"decimal point ends the number", "n=2.9", 2},
        {"quoted", "n=\"33\"", 33},
        {"leading zeros are decimal", "n=010", 10},
        {"empty value gives the default", "n=", 99},
        {"blank value gives the default", "n=  ", 99},
        {"missing key gives the default", nullptr, 99},
        {"largest", "n=2147483647", 2147483647},
        {"smallest", "n=-2147483648", INT32_MIN},
        {"overflow keeps the low 32 bits", "n=4294967297", 1},
        {"overflow past the sign bit", "n=2147483648", INT32_MIN},
        {"long overflow", "n=100000000000", 1215752192},
        {"hexadecimal overflow", "n=0x1FFFFFFFF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For a null line the section is still written, with another key in it, so that only the
        // key is missing.
        write(std::string("[config]\n") + (c.line != nullptr ? c.line : "other=1") + "\n");
        // The key is asked for as N though the lines spell it n, so each case relies on names
        // matching in any case.
        EXPECT_EQ(get_private_profile_int("config", "N", 99, path_.c_str()), c.expected);
    }
}

TEST_F(ProfileFileTest, HostileFilesGiveDefaultsWithoutCrashing) {
    const char nul_text[] = "[config]\nwea\0ther=A\nweather=B\0C\n";
    // The length is given because building the string from the pointer alone would stop at the
    // first NUL; the 1 taken off is the literal's own terminator. The NUL cuts the first key line
    // to wea, which is no key, and the second value to B.
    const std::string nul_bytes(nul_text, sizeof nul_text - 1);
    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        // 131 is odd, so each run of 256 bytes holds every byte value once, and 4096 bytes make 16
        // such runs.
        binary.push_back(static_cast<char>((i * 131 + 7) % 256));
    }
    const std::string huge_line = "[config]\nother=" + std::string(1 << 20, 'x') + "\nweather=AFTER\n";
    const std::string huge_value = "[config]\nweather=" + std::string(1 << 20, 'y') + "\n";
    // The cases keep only pointers to these strings, so they must outlive the table.
    const std::string huge_value_cut(79, 'y');
    struct Case {
        const char* name;
        const std::string* content;  // nullptr: the path is what `special` says
        bool unreadable;
        const char* special;         // "folder", "fifo" (no writer) or "zero" (a link to /dev/zero)
        const char* expected;
    };
    const std::string empty;
    const std::string plain = "[config]\nweather=SECRET\n";
    const Case cases[] = {
        {"folder", nullptr, false, "folder", "dflt"},
        {"FIFO, which would block the open", nullptr, false, "fifo", "dflt"},
        {"link to /dev/zero, which never ends", nullptr, false, "zero", "dflt"},
        {"unreadable", &plain, true, nullptr, "dflt"},
        {"empty", &empty, false, nullptr, "dflt"},
        {"NUL bytes end the text", &nul_bytes, false, nullptr, "B"},
        {"binary", &binary, false, nullptr, "dflt"},
        {"one line of a mebibyte", &huge_line, false, nullptr, "AFTER"},
        {"a value of a mebibyte", &huge_value, false, nullptr, huge_value_cut.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The case before may have left a folder, a FIFO or a link here. Writing through those
        // would fail, block or end up in the link's target; remove_all takes away the link itself
        // and not what it points to.
        std::filesystem::remove_all(path_, ignored);
        if (c.unreadable && ::geteuid() == 0) {
            continue;  // Permission bits do not stop root from reading.
        }
        // The content is tested first because special is null for cases that have content, and a
        // std::string must not be built from null.
        if (c.content == nullptr && std::string(c.special) == "folder") {
            std::filesystem::create_directory(path_);
        } else if (c.content == nullptr && std::string(c.special) == "fifo") {
            ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        } else if (c.content == nullptr) {
            std::filesystem::create_symlink("/dev/zero", path_);
        } else {
            write(*c.content);
        }
        if (c.unreadable) {
            // The permissions go only after the write, which needs them itself.
            std::filesystem::permissions(path_, std::filesystem::perms::none);
        }
        EXPECT_EQ(read_text("config", "weather", "dflt"), c.expected);
        // Where the text is found it does not begin with a number, so it reads as 0; otherwise the
        // default 7 comes back. That tells a value that was found from one that was not.
        EXPECT_EQ(get_private_profile_int("config", "weather", 7, path_.c_str()),
                  std::string(c.expected) == "dflt" ? 7 : 0);
    }
}

}  // namespace
}  // namespace avilo::platform
