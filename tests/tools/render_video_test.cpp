// avilo render --video: what ffprobe and ffmpeg (Debian's ffmpeg) read of the video, the frame of
// one tick with --tick, and the failures, which leave no file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/platform_doubles.h"
#include "render_folder.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

constexpr int hang_seconds = 120;

class RenderVideoTest : public RenderFolderTest {};

// ffprobe's key=value lines of the video's first stream, as the manual's check reads them.
std::map<std::string, std::string> probe(const std::string& video) {
    const ToolRun run = run_shell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                  "stream=codec_name,width,height,nb_read_frames,r_frame_rate -of default=nw=1 '" +
                                      video + "'",
                                  RunOptions{-1, false, hang_seconds});
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// The first picture of a PNG or a video as bytes R, G, B a pixel, row after row, as ffmpeg
// decodes it (with the colour matrix the video is tagged with).
std::string first_picture_rgb(const std::string& file) {
    return run_shell("ffmpeg -v error -i '" + file + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -",
                     RunOptions{-1, false, hang_seconds})
        .out;
}

TEST_F(RenderVideoTest, TheVideoIsH264OfTheAskedSizeWithAFrameEachTickAtTheFlightsRate) {
    if (!have_program("ffprobe")) {
        GTEST_SKIP() << "ffprobe is not installed (Debian's package ffmpeg)";
    }
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* ticks;
        const char* width;
        const char* height;
        const char* frame_rate;  // 1000 / the period, as a reduced fraction
        bool with_png;           // --out last.png too
    };
    const Case cases[] = {
        {"default size and pace", {}, "12", "640", "350", "100/3", false},
        {"glider with a script, small, 25 a second",
         {"--plane", "data/glider.pla", "--input", "tests/tools/scripts/glider_circuit.txt", "--size", "160x90",
          "--period", "40"},
         "50", "160", "90", "25/1", false},
        {"one frame of a second, with the PNG", {"--period", "1000", "--out", "last.png"}, "1", "640", "350", "1/1",
         true},
        {"the smallest, page flipping, a pace of no whole rate", {"--size", "2x2", "--page-flip", "yes", "--period", "7"},
         "3", "2", "2", "1000/7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("flight.mp4"));
        std::vector<std::string> arguments{"render", "--ticks", c.ticks, "--video", path("flight.mp4")};
        for (const std::string& option : c.options) {
            arguments.push_back(option == "last.png" ? path(option) : option);
        }
        const ToolRun run = run_avilo(arguments, RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");  // no progress bar without a terminal
        std::map<std::string, std::string> stream = probe(path("flight.mp4"));
        EXPECT_EQ(stream["codec_name"], "h264");
        EXPECT_EQ(stream["width"], c.width);
        EXPECT_EQ(stream["height"], c.height);
        EXPECT_EQ(stream["nb_read_frames"], c.ticks);
        EXPECT_EQ(stream["r_frame_rate"], c.frame_rate);
        // The temporary file took the video's name: nothing else is left beside it.
        std::vector<std::string> expected{"flight.mp4"};
        if (c.with_png) {
            expected.push_back("last.png");
        }
        std::vector<std::string> found = files();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        std::filesystem::remove(path("last.png"));
    }
}

// A recording is filmed as it flew: its own ticks, a frame each, at its own pace, which its
// header gives (here changed from the 30 ms the tool recorded to 40 ms, which leaves the flight
// as it was); the first frame is the picture of its tick 1.
TEST_F(RenderVideoTest, ARecordingIsFilmedAtItsOwnPaceAFrameATick) {
    if (!have_program("ffprobe") || !have_program("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed (Debian's package ffmpeg)";
    }
    ASSERT_EQ(run_avilo({"fly", "--plane", "data/glider.pla", "--input", "tests/tools/scripts/glider_circuit.txt",
                         "--ticks", "50", "--record", path("recorded.avf")},
                        RunOptions{-1, false, hang_seconds})
                  .exit_status,
              0);
    std::ifstream in(path("recorded.avf"));
    std::stringstream text;
    text << in.rdbuf();
    std::string paced = text.str();
    const std::size_t period = paced.find("\nframe_period_ms 30\n");
    ASSERT_NE(period, std::string::npos);
    paced.replace(period, 20, "\nframe_period_ms 40\n");
    std::ofstream(path("flight.avf")) << paced;
    std::filesystem::remove(path("recorded.avf"));

    const ToolRun film = run_avilo({"render", "--input", path("flight.avf"), "--size", "160x90", "--video",
                                    path("flight.mp4")},
                                   RunOptions{-1, false, hang_seconds});
    EXPECT_EQ(film.exit_status, 0) << film.err;
    std::map<std::string, std::string> stream = probe(path("flight.mp4"));
    EXPECT_EQ(stream["codec_name"], "h264");
    EXPECT_EQ(stream["width"], "160");
    EXPECT_EQ(stream["height"], "90");
    EXPECT_EQ(stream["nb_read_frames"], "50");
    EXPECT_EQ(stream["r_frame_rate"], "25/1");

    ASSERT_EQ(run_avilo({"render", "--input", path("flight.avf"), "--size", "160x90", "--tick", "1", "--out",
                         path("tick1.png")},
                        RunOptions{-1, false, hang_seconds})
                  .exit_status,
              0);
    const std::string video = first_picture_rgb(path("flight.mp4"));
    const std::string png = first_picture_rgb(path("tick1.png"));
    ASSERT_EQ(png.size(), 160u * 90u * 3u);
    ASSERT_EQ(video.size(), png.size());
    double difference = 0;
    for (std::size_t i = 0; i < png.size(); ++i) {
        difference += std::abs(static_cast<unsigned char>(video[i]) - static_cast<unsigned char>(png[i]));
    }
    EXPECT_LT(difference / png.size(), 3.0);

    const ToolRun beyond = run_avilo({"render", "--input", path("flight.avf"), "--tick", "51", "--out", path("x.png")},
                                     RunOptions{-1, false, hang_seconds});
    EXPECT_EQ(beyond.exit_status, 2);
    EXPECT_EQ(beyond.err, "avilo: --tick 51 is beyond the last tick flown, 50\n");
}

// A recording's frame_period_ms below 1 (a setting that runs no clock) or above a minute has no
// frame rate to film at: the video is refused as of a bad recording, with the value as the
// recording has it, and leaves no file; its picture is drawn all the same.
TEST_F(RenderVideoTest, ARecordingWhosePeriodCannotBeFilmedIsRefusedWithItsValue) {
    ASSERT_EQ(run_avilo({"fly", "--ticks", "5", "--record", path("recorded.avf")}, RunOptions{-1, false, hang_seconds})
                  .exit_status,
              0);
    const std::string recorded = read_file(path("recorded.avf"));
    std::filesystem::remove(path("recorded.avf"));
    const std::size_t period = recorded.find("\nframe_period_ms 30\n");
    ASSERT_NE(period, std::string::npos);
    const std::string video = path("flight.mp4");
    for (const char* value : {"-5", "0", "-2147483648", "60001"}) {
        SCOPED_TRACE(value);
        std::string paced = recorded;
        paced.replace(period, 20, std::string("\nframe_period_ms ") + value + "\n");
        std::ofstream(path("flight.avf")) << paced;
        std::ofstream(video, std::ios::binary | std::ios::trunc) << "an older video";
        const ToolRun film = run_avilo({"render", "--input", path("flight.avf"), "--video", video},
                                       RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(film.exit_status, 2);
        EXPECT_EQ(film.err, "avilo: " + path("flight.avf") +
                                ": a video needs a frame period from 1 to 60000 ms, and the recording has "
                                "frame_period_ms " + value + "\n");
        EXPECT_EQ(read_file(video), "an older video");
        const ToolRun picture = run_avilo({"render", "--input", path("flight.avf"), "--out", path("last.png")},
                                          RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(picture.exit_status, 0) << picture.err;
        std::filesystem::remove(path("last.png"));
        std::filesystem::remove(path("flight.avf"));
        EXPECT_EQ(files(), std::vector<std::string>{"flight.mp4"});
    }
}

// H.264 is lossy and keeps its colours at half the size, so the first frame is compared with the
// PNG of tick 1 within a tolerance: every channel's mean absolute difference below 3 (the video
// gives about 1; a video in BT.601 colours read as it is tagged, BT.709, differs by 5 to 17, and a
// swap of red and blue by far more), and the two commonest colours of the PNG (sky and ground)
// within 8 of their mean in the video, where edges blur them into their neighbours.
TEST_F(RenderVideoTest, TheFirstFrameIsThePictureOfTickOne) {
    if (!have_program("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg is not installed (Debian's package ffmpeg)";
    }
    const std::vector<std::string> flight{"render", "--plane", "data/racer.pla", "--input",
                                          "tests/tools/scripts/racer_circuit.txt", "--weather", "clear", "--ticks", "60"};
    std::vector<std::string> film = flight;
    film.insert(film.end(), {"--video", path("flight.mp4")});
    std::vector<std::string> picture = flight;
    picture.insert(picture.end(), {"--tick", "1", "--out", path("tick1.png")});
    ASSERT_EQ(run_avilo(film, RunOptions{-1, false, hang_seconds}).exit_status, 0);
    ASSERT_EQ(run_avilo(picture, RunOptions{-1, false, hang_seconds}).exit_status, 0);

    const std::string video = first_picture_rgb(path("flight.mp4"));
    const std::string png = first_picture_rgb(path("tick1.png"));
    ASSERT_EQ(png.size(), 640u * 350u * 3u);
    ASSERT_EQ(video.size(), png.size());
    for (int channel = 0; channel < 3; ++channel) {
        double difference = 0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < png.size(); i += 3) {
            difference += std::abs(static_cast<unsigned char>(video[i]) - static_cast<unsigned char>(png[i]));
        }
        EXPECT_LT(difference / (png.size() / 3), 3.0) << "channel " << channel;
    }
    std::map<std::string, int> counts;
    for (std::size_t i = 0; i < png.size(); i += 3) {
        ++counts[png.substr(i, 3)];
    }
    std::vector<std::pair<int, std::string>> commonest;
    for (const auto& [colour, count] : counts) {
        commonest.emplace_back(count, colour);
    }
    std::sort(commonest.rbegin(), commonest.rend());
    ASSERT_GE(commonest.size(), 2u);
    for (int rank = 0; rank < 2; ++rank) {
        const std::string& colour = commonest[rank].second;
        double sum[3] = {};
        for (std::size_t i = 0; i < png.size(); i += 3) {
            if (png.compare(i, 3, colour) == 0) {
                for (int channel = 0; channel < 3; ++channel) {
                    sum[channel] += static_cast<unsigned char>(video[i + channel]);
                }
            }
        }
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(sum[channel] / commonest[rank].first, static_cast<unsigned char>(colour[channel]), 8.0)
                << "colour " << rank << ", channel " << channel;
        }
    }
}

TEST_F(RenderVideoTest, TheTickOptionWritesThePictureOfThatTick) {
    const std::vector<std::string> flight{"render", "--plane", "data/glider.pla", "--input",
                                          "tests/tools/scripts/glider_circuit.txt"};
    std::vector<std::string> until_then = flight;
    until_then.insert(until_then.end(), {"--ticks", "25", "--out", path("expected.png")});
    ASSERT_EQ(run_avilo(until_then, RunOptions{-1, false, hang_seconds}).exit_status, 0);
    const std::string expected = read_file(path("expected.png"));
    ASSERT_FALSE(expected.empty());
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"a picture alone", {"--ticks", "40", "--tick", "25"}},
        {"beside a video", {"--ticks", "40", "--tick=25", "--video", path("flight.mp4")}},
        {"the last tick", {"--ticks", "25", "--tick", "25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = flight;
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"--out", path("tick.png")});
        const ToolRun run = run_avilo(arguments, RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_TRUE(read_file(path("tick.png")) == expected);
    }
}

TEST_F(RenderVideoTest, AFailureNamesTheReasonAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::string command;  // a line of /bin/sh
        int status;
        std::string err;
    };
    const std::string video = path("flight.mp4");
    const std::string missing = path("no_such_folder/flight.mp4");
    const Case cases[] = {
        {"a folder that does not exist", "avilo render --ticks 2 --video " + missing, 1,
         "avilo: cannot write '" + missing + "': No such file or directory\n"},
        {"not a regular file", "avilo render --ticks 2 --video /dev/null", 1,
         "avilo: cannot write '/dev/null': not a regular file\n"},
        // A full disk, as a file size limit: the write fails with EFBIG rather than the signal.
        {"no room for the video",
         "trap '' XFSZ; ulimit -f 64; avilo render --plane data/racer.pla --input "
         "tests/tools/scripts/racer_circuit.txt --ticks 2000 --video " + video,
         1, "avilo: cannot write '" + video + "': File too large\n"},
        // The same limit with its signal at the default action, which ends the tool (153).
        {"no room for the video, ended by the limit's signal",
         "ulimit -c 0; ulimit -f 64; avilo render --plane data/racer.pla --input "
         "tests/tools/scripts/racer_circuit.txt --ticks 2000 --video " + video + " 2>/dev/null",
         128 + SIGXFSZ, ""},
        {"an odd size", "avilo render --size 321x178 --video " + video, 2,
         "avilo: --video needs an even width and height, not 321x178\nTry 'avilo --help'.\n"},
        {"no ticks", "avilo render --ticks 0 --video " + video, 2,
         "avilo: --video needs --ticks of 1 or more\nTry 'avilo --help'.\n"},
        {"a frame longer than a minute", "avilo render --period 60001 --video " + video, 2,
         "avilo: --video needs --period of at most 60000, not 60001\nTry 'avilo --help'.\n"},
        {"a tick beyond the flight", "avilo render --ticks 10 --tick 11 --out " + path("x.png") + " --video " + video,
         2, "avilo: --tick 11 is beyond the last tick flown, 10\nTry 'avilo --help'.\n"},
        {"tick zero", "avilo render --tick 0 --out " + path("x.png"), 2,
         "avilo: --tick needs a whole number from 1 to 4294967295, not '0'\nTry 'avilo --help'.\n"},
        {"a tick without a picture", "avilo render --tick 3 --video " + video, 2,
         "avilo: --tick needs --out FILE.png\nTry 'avilo --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A video of that name from before stays as it was.
        std::ofstream(video, std::ios::binary | std::ios::trunc) << "an older video";
        const ToolRun run = run_shell(c.command, RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(files(), std::vector<std::string>{"flight.mp4"});
        EXPECT_EQ(read_file(video), "an older video");
    }
}

// Ctrl+C, a hang-up or a kill while the video is made removes its temporary file, and the tool
// then ends by that signal, as the shell expects of it; an older video of the name stays as it was.
TEST_F(RenderVideoTest, ASignalWhileFilmingLeavesNoFileAndEndsTheToolByIt) {
    const std::string video = path("flight.mp4");
    ChildOptions from_sources;
    from_sources.folder = AVILO_SOURCE_DIR;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        std::ofstream(video, std::ios::binary | std::ios::trunc) << "an older video";
        ChildProcess tool({AVILO_TOOL, "render", "--plane", "data/racer.pla", "--input",
                           "tests/tools/scripts/racer_circuit.txt", "--ticks", "1000000", "--video", video},
                          from_sources);
        ASSERT_TRUE(tool.started());
        // Part of the video is in its temporary file by then.
        ASSERT_TRUE(holds_within(hang_seconds, [&] { return part_written(".flight.mp4.") || !tool.running(); }));
        ASSERT_TRUE(tool.running());
        tool.signal(number);
        EXPECT_EQ(tool.wait(hang_seconds), 128 + number);
        EXPECT_EQ(files(), std::vector<std::string>{"flight.mp4"});
        EXPECT_EQ(read_file(video), "an older video");
    }
}

TEST_F(RenderVideoTest, AProgressBarShowsOnATerminal) {
    if (!have_program("script")) {
        GTEST_SKIP() << "script (util-linux) is not installed to give the tool a terminal";
    }
    const ToolRun run = run_shell("script -qec \"'" + std::string(AVILO_TOOL) + "' render --ticks 20 --video '" +
                                      path("flight.mp4") + "'\" /dev/null",
                                  RunOptions{-1, false, hang_seconds});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find("] 100%  tick 20 of 20"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\r["), std::string::npos) << run.out;
}

}  // namespace
}  // namespace avilo::testing
