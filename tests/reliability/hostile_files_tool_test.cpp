// Hostile plane files and input scripts handed to the built avilo tool. Each row states the exit
// status and the one-line message the tool gives; none may end in a signal, and a flight must
// print every row it was asked for, inf and NaN included.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "hostile_bytes.h"
#include "tools/tool_runner.h"

namespace avilo {
namespace {

using namespace std::string_literals;

int line_count(const std::string& text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;  // "@" before a name stands for that file in the test's folder
    int exit_status;
    std::string err;   // what standard error begins with, "@" as above; empty: nothing at all
    std::string out;   // a line standard output must hold, or empty
    int out_lines;     // lines of standard output, or -1 when not counted
    bool needs_non_root = false;
    int warnings = 0;  // with err empty: standard error holds this many "warning: FILE:LINE: " lines and nothing else
};

class HostileFilesToolTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("avilo_rel_tool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "folder");
        write("empty.pla", "");
        write("binary.pla", testing::bytes_0_to_255());
        write("million.pla", std::string(1 << 20, '1'));
        write("nul.pla", "0.004\0 9\n\0 0.5\n0.0015\n"s);
        write("extreme.pla", "1e308\n-0\nnan\ninf\n0x1p3\n-inf\n4.9e-324\nF\nF\n");
        write("unreadable.pla", "0.004\n");
        ::chmod(path("unreadable.pla").c_str(), 0);
        ::mkfifo(path("fifo.pla").c_str(), 0600);  // with no writer, a plain open would wait for ever
        ::mkfifo(path("fifo.ini").c_str(), 0600);
        write("binary.ini", testing::bytes_0_to_255());
        std::string notes = "[any]\n";
        for (int i = 0; i < 150; ++i) {
            notes += "aileron_axis=x\n";
        }
        write("notes.ini", notes);
        // The air at the edges of every range a settings file may give.
        write("storm.ini", "[air]\nwind_speed=1000\nwind_from=-360\ngusts=1000\nturbulence=1\nthermals=16\n"
                           "thermal_strength=1000\nthermal_size=1\nair_seed=-2147483648\n");
        write("binary.txt", testing::bytes_0_to_255());
        // Words as long as a script line may hold them.
        write("million.txt", "1 key " + std::string((1 << 20) - 6, 'a') + "\n2 throttle " +
                                 std::string((1 << 20) - 11, '9'));
        write("nul.txt", "1 throttle 1\n2 ke\0y a\n"s);
        write("replug.txt",
              "joystick 3 2\n1 stick 0 32767 -32768 0 0\n30 unplug\n31 key jj\n40 plug\n41 stick 0 0 0 1 0\n"
              "42 key j\n60 unplug\n61 plug\n");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << content;
    }
    // Replaces each "@name" by the path of that file in the folder.
    std::string resolved(const std::string& text) const {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '@') {
                out += text[i];
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '\'' && text[end] != ':' && text[end] != ' ') {
                ++end;
            }
            out += path(text.substr(i + 1, end - i - 1));
            i = end - 1;
        }
        return out;
    }

    std::filesystem::path folder_;
};

const std::string defaults_thrust = "thrust_coef          0.0035                   default";

const Case cases[] = {
    {"plane_directory", {"plane", "@folder"}, 1, "avilo: cannot open plane file '@folder': Is a directory\n", "", 0},
    {"plane_missing", {"plane", "@none.pla"}, 1, "avilo: cannot open plane file '@none.pla': No such file or directory\n",
     "", 0},
    {"plane_unreadable", {"plane", "@unreadable.pla"}, 1,
     "avilo: cannot open plane file '@unreadable.pla': Permission denied\n", "", 0, true},
    {"plane_fifo", {"plane", "@fifo.pla"}, 1, "avilo: cannot open plane file '@fifo.pla': not a regular file\n", "", 0},
    {"plane_character_device", {"plane", "/dev/zero"}, 1,
     "avilo: cannot open plane file '/dev/zero': not a regular file\n", "", 0},
    {"plane_empty", {"plane", "@empty.pla"}, 0, "", defaults_thrust, -1},
    {"plane_binary", {"plane", "@binary.pla"}, 0, "", defaults_thrust, -1, false, 1},
    {"plane_million_ones", {"plane", "@million.pla"}, 0, "", "joystick_throttle    1 (on)                   file", -1,
     false, 8},
    {"plane_nul_bytes", {"plane", "@nul.pla"}, 0, "", "drag_coef            0.0066                   default", -1,
     false, 1},
    {"plane_extreme", {"plane", "@extreme.pla"}, 0, "", "lift_coef            nan                      file", -1,
     false, 7},
    {"plane_extreme_strict", {"plane", "--strict", "@extreme.pla"}, 1, "", "lift_coef            nan                      file",
     -1, false, 7},
    {"fly_directory", {"fly", "--plane", "@folder"}, 1, "avilo: cannot open plane file '@folder': Is a directory\n",
     "", 0},
    // A header and one row per step: a flight through inf and NaN prints all of them.
    {"fly_fifo", {"fly", "--plane", "@fifo.pla"}, 1, "avilo: cannot open plane file '@fifo.pla': not a regular file\n",
     "", 0},
    {"fly_extreme", {"fly", "--plane", "@extreme.pla", "--ticks", "200", "--moves", "5", "--scene"}, 0, "", "", 1001},
    {"fly_million_ones", {"fly", "--plane", "@million.pla", "--ticks", "300", "--scene"}, 0, "", "", 301},
    {"fly_binary", {"fly", "--plane", "@binary.pla", "--ticks", "300", "--every", "tick"}, 0, "", "", 301},
    {"plot_fifo", {"plot", "--plane", "@fifo.pla", "--out", "@plot.svg"}, 1,
     "avilo: cannot open plane file '@fifo.pla': not a regular file\n", "", 0},
    {"plot_compare_missing", {"plot", "--compare", "@none.pla", "--ticks", "50", "--out", "@plot.svg"}, 1,
     "avilo: cannot open plane file '@none.pla': No such file or directory\n", "", 0},
    {"fly_replugged_stick", {"fly", "--plane", "@extreme.pla", "--ticks", "80", "--input", "@replug.txt"}, 0, "", "", 81},
    // A controls file read for the script's joystick: a line it cannot read is a warning, the
    // first 100 of them each on its own line, then one line for the rest.
    {"controls_binary", {"fly", "--ticks", "80", "--input", "@replug.txt", "--controls", "@binary.ini"}, 0, "", "", 81,
     false, 2},
    {"controls_many_notes", {"fly", "--ticks", "80", "--input", "@replug.txt", "--controls", "@notes.ini"}, 0, "", "",
     81, false, 101},
    {"controls_fifo", {"fly", "--input", "@replug.txt", "--controls", "@fifo.ini"}, 1,
     "avilo: cannot open controls file '@fifo.ini': not a regular file\n", "", 0},
    // A settings file of any bytes flies with the defaults of what it cannot read; the strongest air
    // it may give flies, however absurdly, and so do the report's test flights in it.
    {"settings_binary", {"fly", "--ticks", "80", "--settings", "@binary.ini"}, 0, "", "", 81},
    {"settings_fifo", {"fly", "--settings", "@fifo.ini"}, 1,
     "avilo: cannot open settings file '@fifo.ini': not a regular file\n", "", 0},
    {"settings_storm", {"fly", "--ticks", "200", "--moves", "5", "--settings", "@storm.ini", "--input", "@replug.txt"},
     0, "", "", 1001},
    {"settings_storm_report", {"report", "--with-default", "--settings", "@storm.ini", "data/glider.pla"}, 0, "", "",
     26},
    {"script_binary", {"fly", "--input", "@binary.txt"}, 2, "avilo: @binary.txt:1: NUL byte\n", "", 0},
    {"script_directory", {"fly", "--input", "@folder"}, 1, "avilo: cannot read input script '@folder': Is a directory\n",
     "", 0},
    {"script_million_character_words", {"fly", "--input", "@million.txt"}, 2, "avilo: @million.txt:2: throttle value",
     "", 0},
    {"script_nul_byte", {"fly", "--input", "@nul.txt"}, 2, "avilo: @nul.txt:2: NUL byte\n", "", 0},
};

TEST_P(HostileFilesToolTest, GivesItsStatusAndOneLineAndNeverASignal) {
    const Case& c = GetParam();
    if (c.needs_non_root && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file whatever its permissions";
    }
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments) {
        arguments.push_back(resolved(a));
    }
    const testing::ToolRun run = testing::run_avilo(arguments);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    const std::string err = resolved(c.err);
    if (err.empty() && c.warnings > 0) {
        const std::string start = "warning: " + resolved(c.arguments.back()) + ":";
        EXPECT_EQ(line_count(run.err), c.warnings) << run.err.substr(0, 400);
        for (std::size_t at = 0, end = 0; at < run.err.size() && end != std::string::npos; at = end + 1) {
            EXPECT_EQ(run.err.compare(at, start.size(), start), 0) << run.err.substr(at, 200);
            end = run.err.find('\n', at);
        }
    } else if (err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.err.substr(0, err.size()), err);
        EXPECT_EQ(line_count(run.err), 1) << run.err.substr(0, 200);
    }
    if (!c.out.empty()) {
        EXPECT_NE(run.out.find(c.out + "\n"), std::string::npos) << run.out;
    }
    if (c.out_lines >= 0) {
        EXPECT_EQ(line_count(run.out), c.out_lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFilesToolTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace avilo
