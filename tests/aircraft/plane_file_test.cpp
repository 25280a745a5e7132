/*
 * Checks how read_plane_file turns up to nine lines, seven numbers and then two flags, into the
 * global aircraft parameters. A value the file does not supply keeps what it had, and
 * plane_file_values_read records which ones were taken. A file that cannot be opened leads to a
 * question instead, whose answer becomes the return value. The fixture installs a double for that
 * question, so the tests can choose the answer and count the times it was asked. Locale tests make
 * sure that neither the numbers nor the caller's locale are disturbed.
 */
#include "aircraft/plane_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <locale.h>
#include <string>

#include "platform/regular_file.h"
#include "platform/services.h"
#include "temp_plane_file.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

// The seven number lines alone, so that a test can append flag lines of its own.
const std::string default_numbers = "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\n";
const std::string default_numbers_crlf = "0.0035\r\n0.0066\r\n0.00133\r\n0.0066\r\n0.133\r\n0.066\r\n256\r\n";
constexpr AircraftParams defaults = default_aircraft_params;
constexpr double inf = std::numeric_limits<double>::infinity();

// The values compared as their bits, so a NaN, an infinity and a negative zero count too.
void expect_params(const AircraftParams& expected) {
    // The numbers are compared as bits because NaN never equals itself and 0.0 equals -0.0; the
    // two flags are integers and need no such care.
    const AircraftParams& p = aircraft_params;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.thrust_coef), std::bit_cast<std::uint64_t>(expected.thrust_coef));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.drag_coef), std::bit_cast<std::uint64_t>(expected.drag_coef));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.lift_coef), std::bit_cast<std::uint64_t>(expected.lift_coef));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.gravity), std::bit_cast<std::uint64_t>(expected.gravity));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.roll_coef), std::bit_cast<std::uint64_t>(expected.roll_coef));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.pitch_coef), std::bit_cast<std::uint64_t>(expected.pitch_coef));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p.view_scale), std::bit_cast<std::uint64_t>(expected.view_scale));
    EXPECT_EQ(p.joystick_enabled, expected.joystick_enabled);
    EXPECT_EQ(p.joystick_throttle, expected.joystick_throttle);
}

// One character per value, '1' for a value taken from the file.
std::string values_read() {
    std::string read;
    for (const std::int32_t flag : plane_file_values_read) {
        read += flag ? '1' : '0';
    }
    return read;
}

// The padding is spaces, which end a number without changing it, so a line can be brought to an
// exact length. A text longer than length would be cut.
std::string padded(const char* start, std::size_t length) {
    std::string line = start;
    line.resize(length, ' ');
    return line;
}

class PlaneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        // Installed after the reset, so that the reset cannot replace it.
        platform::services().question = &question;
    }

    void read(const std::string& bytes) {
        const testing::TempPlaneFile file(bytes);
        read_plane_file(file.path());
    }

    testing::AnsweringQuestion question;
};

TEST_F(PlaneFileTest, LinesGiveTheNumbersAndFlagsTheyHold) {
    struct Case {
        const char* name;
        std::string bytes;
        AircraftParams expected;
        const char* read;
    };
    // One read takes at most 254 characters. The 300-character line is split after 254, so its
    // 0.009 becomes the second value and 0.002 the third. With exactly 254 characters the line
    // feed is left over and counts as an empty second line, which moves 0.007 to the third value;
    // with 253 it still fits. An empty number line keeps its value and is marked 0, but an empty
    // flag line counts as read and turns the flag on.
    const Case cases[] = {
        {"the built-in aircraft written out", default_numbers + "T\nF\n", defaults, "111111111"},
        {"a remark after the number", "0.004 for the trainer\n",
         {0.004, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "100000000"},
        {"a leading space", " 0.004\n", {0.004, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "100000000"},
        {"a plus sign", "+0.004\n", {0.004, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "100000000"},
        {"an exponent", "-1e-3\n", {-1e-3, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "100000000"},
        {"a comma ends the number", "1,5\n", {1.0, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "100000000"},
        {"an empty number line", "\n0.007\n", {0.0035, 0.007, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "010000000"},
        {"a number line starting with a letter", "x0.004\n0.007\n",
         {0.0035, 0.007, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "010000000"},
        {"seven lines leave both flags", "0.004\n0.007\n0.002\n0.005\n0.2\n0.1\n512\n",
         {0.004, 0.007, 0.002, 0.005, 0.2, 0.1, 512, 1, 0}, "111111100"},
        {"eight lines set only the first flag", default_numbers + "F\n", {0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 0, 0},
         "111111110"},
        {"three lines", "0.004\n0.007\n0.002\n", {0.004, 0.007, 0.002, 0.0066, 0.133, 0.066, 256, 1, 0}, "111000000"},
        {"an empty file", "", defaults, "000000000"},
        {"a last line without its line feed", "0.004", {0.004, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0},
         "100000000"},
        {"lines after the ninth are not read", default_numbers + "T\nT\nF\nF\n",
         {0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 1}, "111111111"},
        {"a line of 300 characters is read as two", padded(padded("0.004", 254).append("0.009").c_str(), 300) + "\n0.002\n",
         {0.004, 0.009, 0.002, 0.0066, 0.133, 0.066, 256, 1, 0}, "111000000"},
        {"a line of 254 characters leaves its line feed as an empty line", padded("0.004", 254) + "\n0.007\n",
         {0.004, 0.0066, 0.007, 0.0066, 0.133, 0.066, 256, 1, 0}, "101000000"},
        {"a line of 253 characters takes its line feed", padded("0.004", 253) + "\n0.007\n",
         {0.004, 0.007, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "110000000"},
        {"carriage returns before line feeds", default_numbers_crlf + "\r\nF\r\n",
         {0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "111111111"},
        {"a carriage return does not count toward the limit", padded("0.004", 253) + "\r\n0.007\r\n",
         {0.004, 0.007, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "110000000"},
        {"254 characters and a carriage return leave an empty line", padded("0.004", 254) + "\r\n0.007\r\n",
         {0.004, 0.0066, 0.007, 0.0066, 0.133, 0.066, 256, 1, 0}, "101000000"},
        {"hexadecimal, infinite and undefined numbers", "0x1.8p-9\ninf\ninfinity\nnan\n-INF\n",
         {0x1.8p-9, inf, inf, std::numeric_limits<double>::quiet_NaN(), -inf, 0.066, 256, 1, 0}, "111110000"},
        {"a flag line that starts with a NUL", default_numbers + std::string("\0F\n", 3) + "F\n",
         {0.0035, 0.0066, 0.00133, 0.0066, 0.133, 0.066, 256, 1, 0}, "111111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, since values that a file does not give would otherwise carry over
        // from the case before.
        aircraft_params = defaults;
        read(c.bytes);
        expect_params(c.expected);
        EXPECT_EQ(values_read(), c.read);
    }
    // Bad or missing lines are never a reason to ask; only a file that cannot be opened is.
    EXPECT_EQ(question.asked, 0);
}

TEST_F(PlaneFileTest, OnlyACapitalFTurnsAFlagOff) {
    struct Case {
        const char* line;
        std::int32_t on;
    };
    // Just the first character decides, and its case matters: "False" turns a flag off, "false"
    // and "0" turn it on.
    const Case cases[] = {
        {"F", 0}, {"FALSE", 0}, {"False", 0}, {"f", 1}, {"false", 1}, {"0", 1}, {"No", 1}, {"T", 1}, {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        aircraft_params = defaults;
        // The same line goes to both flags because their defaults differ: F has to turn the first
        // off from 1, and T has to turn the second on from 0.
        read(default_numbers + c.line + "\n" + c.line + "\n");
        EXPECT_EQ(aircraft_params.joystick_enabled, c.on);
        EXPECT_EQ(aircraft_params.joystick_throttle, c.on);
    }
}

TEST_F(PlaneFileTest, ADecimalCommaLocaleDoesNotChangeTheNumbers) {
    // setlocale returns null when the system lacks the locale, and the test would then prove
    // nothing.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    }
    // Under a decimal comma, a reader that followed the locale would get 0 from "0.5" and 1.5 from
    // "1,5".
    read("0.5\n1,5\n");
    // Copied into a string before the next setlocale, which may overwrite what localeconv
    // returned. It also shows that the comma was still in force after the read.
    const std::string point = std::localeconv()->decimal_point;
    // Put back before the checks, so that later tests do not inherit the comma.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, ",");
    EXPECT_EQ(aircraft_params.thrust_coef, 0.5);
    EXPECT_EQ(aircraft_params.drag_coef, 1.0);
}

TEST_F(PlaneFileTest, TheThreadKeepsItsOwnLocale) {
    // A locale object of the thread's own, distinct from the global one, so that a reader which
    // restored the global locale instead would be noticed.
    const locale_t own = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    ASSERT_NE(own, static_cast<locale_t>(nullptr));
    const locale_t before = uselocale(own);
    read("0.004\n");
    // uselocale returns the locale it replaces, so this one call both fetches what the read left
    // in force and restores the earlier one. Only then may own be freed.
    const locale_t after = uselocale(before);
    freelocale(own);
    EXPECT_EQ(after, own);
    EXPECT_EQ(aircraft_params.thrust_coef, 0.004);
}

TEST_F(PlaneFileTest, AReadErrorCountsAsTheEndOfTheFile) {
    // Reading this process's memory from address 0 fails with an input-output error.
    read_plane_file("/proc/self/mem");
    // The open itself succeeds here, so the failure comes later, while reading: no question is
    // asked and every value stays.
    expect_params(defaults);
    EXPECT_EQ(values_read(), "000000000");
    EXPECT_EQ(question.asked, 0);
}

TEST_F(PlaneFileTest, AFileThatCannotBeOpenedAsksAndYesKeepsTheDefaults) {
    struct Case {
        const char* name;
        std::string path;  // absolute, as the detail shows it
        int error;
        std::string reason;
    };
    // A FIFO with no writer would block a plain open for ever, and /dev/zero never ends.
    const std::filesystem::path fifo = std::filesystem::temp_directory_path() / "avilo_plane_fifo.pla";
    // Clears a FIFO left by an interrupted run, since mkfifo fails when the path already exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A missing file gets no reason in the detail, as the question's text already says it; the
    // others name theirs. A FIFO and a device share one error, platform::not_regular_file.
    const Case cases[] = {
        {"a missing file", (std::filesystem::temp_directory_path() / "avilo_no_such_plane.pla").string(), ENOENT, ""},
        {"a folder", std::filesystem::temp_directory_path().string(), EISDIR, ": Is a directory"},
        {"a FIFO", fifo.string(), platform::not_regular_file, ": not a regular file"},
        {"a character device", "/dev/zero", platform::not_regular_file, ": not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the count for each case by assigning in place, so the pointer held by the
        // services stays good.
        question = testing::AnsweringQuestion{};
        read_plane_file(c.path.c_str());
        EXPECT_EQ(plane_file_open_error, c.error);
        EXPECT_EQ(question.asked, 1);
        EXPECT_EQ(question.text, "Could not find specified file. Use default airplane?");
        EXPECT_EQ(question.caption, "Error");
        // Beside the text, which stays exact: the full path tried and, unless it is missing, why.
        EXPECT_EQ(question.detail, "Tried \"" + c.path + "\"" + c.reason);
        expect_params(defaults);
        EXPECT_EQ(values_read(), "000000000");
    }
    std::filesystem::remove(fifo);
}

TEST_F(PlaneFileTest, AFileThatCannotBeOpenedAndNoTellsTheCallerToEndTheRun) {
    const std::string missing = (std::filesystem::temp_directory_path() / "avilo_no_such_plane.pla").string();
    question.answer = platform::Answer::no;
    // False tells the caller to end the run; after a yes the same missing file gives true.
    EXPECT_FALSE(read_plane_file(missing.c_str()));
    question.answer = platform::Answer::yes;
    EXPECT_TRUE(read_plane_file(missing.c_str()));
    // Two reads, two questions: an answer is not remembered for the next attempt.
    EXPECT_EQ(question.asked, 2);
}

}  // namespace
}  // namespace avilo
