/*
 * Runs the command-line tool and judges it from outside, by its exit status, its output and the
 * files it leaves under /tmp. Options go through run_avilo as a list, while the tests that change
 * the environment hand run_shell a whole shell line. The PNG test reads the size straight from the
 * file's header bytes, so it needs no image decoder. The other tests check the message for a path
 * that cannot be written, and that neither a missing runtime folder nor a different font
 * configuration shows in the results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class RenderCommandTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// Reads up to four bytes from at, the most significant first: 00 00 02 80 gives 640. The loop also
// stops at the end of bytes, so a short string gives the value of the bytes it has, and 0 if there
// are none.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

TEST_F(RenderCommandTest, ThePictureIsAPngOfTheRequestedSize) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {
        {"default size", {}, 640, 350},
        {"small, clear weather, page flipping", {"--size", "160x90", "--weather", "clear", "--page-flip", "yes"},
         160, 90},
        {"one pixel", {"--size=1x1", "--ticks", "0"}, 1, 1},
        {"glider with a script", {"--plane", "data/glider.pla", "--input", "tests/tools/scripts/glider_circuit.txt",
                                  "--ticks", "50", "--size", "321x177"},
         321, 177},
    };
    const std::string path = unique_temporary_name("/tmp/avilo_render_command_test", ".png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so the last picture goes first; otherwise a run that wrote
        // nothing could pass on its predecessor's file.
        std::remove(path.c_str());
        std::vector<std::string> arguments{"render", "--ticks", "5", "--out", path};
        // The case's options come after the common ones, so two cases give --ticks twice: 5, then
        // 0 or 50.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ToolRun run = run_avilo(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const std::string png = read_file(path);
        // A PNG starts with 8 bytes of signature, then the IHDR chunk's length (4), its type at
        // 12, the width at 16 and the height at 20, which ends at byte 24.
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(big_endian(png, 16), c.width);
        EXPECT_EQ(big_endian(png, 20), c.height);
    }
    std::remove(path.c_str());
}

TEST_F(RenderCommandTest, AnUnwritablePathEndsWithStatusOne) {
    const std::string path = "/tmp/avilo_no_such_folder/picture.png";
    ToolRun run = run_avilo({"render", "--ticks", "2", "--out", path});
    EXPECT_EQ(run.exit_status, 1);
    // Qt and the sanitizers may write lines of their own; the tool's message is one whole line.
    const std::string start = "avilo: cannot write '" + path + "': ";
    std::size_t at = run.err.find(start);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The message must begin a line: either it opens the output or a newline stands just before
    // it.
    EXPECT_TRUE(at == 0 || run.err[at - 1] == '\n');
    const std::size_t end = run.err.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_GT(end, at + start.size());  // a reason follows
    EXPECT_EQ(read_file(path), "");
}

// A console without a desktop session has no XDG_RUNTIME_DIR; the tool draws offscreen there
// without Qt's warning about it, for a picture and for a plot alike.
TEST_F(RenderCommandTest, NoRuntimeFolderGivesNoWarning) {
    const std::string path = unique_temporary_name("/tmp/avilo_render_command_test_runtime", "");
    struct Case {
        const char* command;
        const char* out;
    };
    const Case cases[] = {{"render --ticks 2 --out ", ".png"}, {"plot --ticks 20 --out ", ".svg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string out = path + c.out;
        // The unset acts only within this shell line, so the test program's own environment stays
        // as it was.
        ToolRun run = run_shell(std::string("unset XDG_RUNTIME_DIR; avilo ") + c.command + out);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
        EXPECT_NE(read_file(out), "");
        std::remove(out.c_str());
    }
}

// The texts are drawn in the face of one font file, whatever the machine's font configuration
// offers for its name: a configuration that gives another face for both Arial and Liberation
// Sans leaves the picture and the plot pixel for pixel as they are.
TEST_F(RenderCommandTest, AnotherFaceForTheFontsNameLeavesThePicturesAsTheyAre) {
    TemporaryFiles files;
    // The machine's own configuration is included first, if there is one, and the two rules after
    // it then replace the family name.
    const std::string configuration = files.write(
        "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
        "  <match target=\"pattern\"><test name=\"family\"><string>Arial</string></test>\n"
        "    <edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>DejaVu Sans</string></edit></match>\n"
        "  <match target=\"pattern\"><test name=\"family\"><string>Liberation Sans</string></test>\n"
        "    <edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>DejaVu Sans</string></edit></match>\n"
        "</fontconfig>\n");
    const std::string path = unique_temporary_name("/tmp/avilo_render_command_test_face", "");
    for (const char* command : {"render --ticks 2 --out ", "plot --ticks 300 --out "}) {
        SCOPED_TRACE(command);
        const std::string usual = path + "_usual.png";
        const std::string other = path + "_other.png";
        ASSERT_EQ(run_shell(std::string("avilo ") + command + usual).exit_status, 0);
        ASSERT_EQ(run_shell("FONTCONFIG_FILE=" + configuration + " avilo " + command + other).exit_status, 0);
        // Without this check, two runs that both wrote nothing would compare as equal.
        EXPECT_NE(read_file(usual), "");
        // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both pictures.
        EXPECT_TRUE(read_file(usual) == read_file(other));
        std::remove(usual.c_str());
        std::remove(other.c_str());
    }
}

}  // namespace
}  // namespace avilo::testing
