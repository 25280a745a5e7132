/*
 * Runs read_text_lines on real file descriptors and collects what it hands to its callback. Each
 * row of a table gives a file's bytes and the lines, whole flags and stop expected from them; a
 * last test reads a folder to get a read error.
 */
#include "recording/text_lines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace avilo {
namespace {

using namespace std::string_literals;

// Exactly at the bound, and defined before the table because the rows are built from it.
const std::string longest(max_text_line_bytes, 'a');

struct Case {
    const char* name;
    std::string bytes;
    int refused_line;  // from 0, the line take_line refuses; -1: none
    std::vector<std::string> lines;
    // True when the callback refuses a line and also when a line exceeds the bound.
    bool stopped;
    // Not looked at when the reading stopped.
    bool last_line_whole;  // the last line handed over ended with its line feed
};

// An overlong line is handed over cut to one byte above the bound, then the reading stops: three
// times the bound arrives as longest plus one byte, and "c" never does.
const Case cases[] = {
    {"empty", "", -1, {}, false, true},
    {"lines with their ends", "one\n\ntwo\n", -1, {"one", "", "two"}, false, true},
    {"a last line without its end", "one\ntwo", -1, {"one", "two"}, false, false},
    {"carriage returns and NUL bytes kept", "a\r\nb\0c\r\n"s, -1, {"a\r", "b\0c\r"s}, false, true},
    {"a refused line stops the reading", "one\ntwo\nthree\n", 1, {"one", "two"}, true, false},
    {"the longest line and one after it", longest + "\nb", -1, {longest, "b"}, false, false},
    {"a line one byte too long", longest + "b\nc\n", -1, {longest + "b"}, true, false},
    {"an endless line", longest + longest + longest + "\nc\n", -1, {longest + "a"}, true, false},
};

TEST(TextLinesTest, HandsOverEachLineWithinTheBound) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(c.bytes.data(), 1, c.bytes.size(), file), c.bytes.size());
        // The reader uses the descriptor, so the buffered bytes must reach the file first, and the
        // offset must then go back from the end to 0.
        ASSERT_EQ(std::fflush(file), 0);
        ASSERT_EQ(::lseek(fileno(file), 0, SEEK_SET), 0);
        std::vector<std::string> lines;
        std::vector<bool> wholes;
        const TextLinesEnd end = read_text_lines(fileno(file), [&](std::string_view line, bool whole) {
            lines.emplace_back(line);
            wholes.push_back(whole);
            // The index of the line just added; it is never negative, so -1 refuses nothing.
            return static_cast<int>(lines.size()) - 1 != c.refused_line;
        });
        std::fclose(file);
        EXPECT_EQ(lines, c.lines);
        // Only a last line without its line feed goes over as not whole.
        std::vector<bool> expected(lines.size(), true);
        // For "one\ntwo" this expects true, false. The empty row sets last_line_whole, which keeps
        // back() off an empty vector.
        if (!c.stopped && !c.last_line_whole) {
            expected.back() = false;
        }
        EXPECT_EQ(wholes, expected);
        EXPECT_EQ(end.stopped, c.stopped);
        EXPECT_EQ(end.read_errno, 0);
    }
}

TEST(TextLinesTest, AFileThatCannotBeReadGivesItsError) {
    // A folder opens for reading, but read on it fails with EISDIR.
    const int folder = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    int lines = 0;
    const TextLinesEnd end = read_text_lines(folder, [&](std::string_view, bool) { return ++lines > 0; });
    ::close(folder);
    EXPECT_EQ(end.read_errno, EISDIR);
    EXPECT_EQ(lines, 0);
}

}  // namespace
}  // namespace avilo
