// avilo render --audio: the WAV of the flight's sound, its header and its length, the same bytes
// for the same flight, the video's sound track, and the failures, which leave no file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/platform_doubles.h"
#include "test_support/sound_analysis.h"
#include "render_folder.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

constexpr int hang_seconds = 120;
constexpr std::uint32_t frames_a_millisecond = 48;
constexpr std::size_t wav_header_bytes = 44;

std::uint32_t u16_at(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    return u16_at(bytes, at) | u16_at(bytes, at + 2) << 16;
}

// A WAV header of 16-bit stereo PCM at 48000 frames a second, with data_bytes of samples after it.
void expect_wav_header(const std::string& wav, std::uint32_t data_bytes) {
    ASSERT_GE(wav.size(), wav_header_bytes);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32_at(wav, 4), 36 + data_bytes);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32_at(wav, 16), 16u);      // the format's size
    EXPECT_EQ(u16_at(wav, 20), 1u);       // PCM
    EXPECT_EQ(u16_at(wav, 22), 2u);       // channels
    EXPECT_EQ(u32_at(wav, 24), 48000u);   // frames a second
    EXPECT_EQ(u32_at(wav, 28), 192000u);  // bytes a second
    EXPECT_EQ(u16_at(wav, 32), 4u);       // bytes a frame
    EXPECT_EQ(u16_at(wav, 34), 16u);      // bits a sample
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32_at(wav, 40), data_bytes);
    EXPECT_EQ(wav.size(), wav_header_bytes + data_bytes);
}

class RenderAudioTest : public RenderFolderTest {
protected:
    // A flight recording of the tool's, its frame_period_ms changed to period (which leaves the
    // flight as it was), at name.
    void record(const std::vector<std::string>& flight, const std::string& period, const std::string& name) {
        std::vector<std::string> arguments{"fly"};
        arguments.insert(arguments.end(), flight.begin(), flight.end());
        arguments.insert(arguments.end(), {"--record", path("recorded.avf")});
        ASSERT_EQ(run_avilo(arguments, RunOptions{-1, false, hang_seconds}).exit_status, 0);
        std::string text = read_file(path("recorded.avf"));
        std::filesystem::remove(path("recorded.avf"));
        const std::size_t at = text.find("\nframe_period_ms 30\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 20, "\nframe_period_ms " + period + "\n");
        std::ofstream(path(name), std::ios::binary | std::ios::trunc) << text;
    }
};

// ffprobe's key=value lines of each stream of a file, in the order of the streams.
std::vector<std::map<std::string, std::string>> probe_streams(const std::string& file) {
    const ToolRun run = run_shell("ffprobe -v error -show_entries stream=codec_type,codec_name,sample_rate,channels,"
                                  "duration -of default=nw=1 '" + file + "'",
                                  RunOptions{-1, false, hang_seconds});
    std::vector<std::map<std::string, std::string>> streams;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = run.out.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        if (line.compare(0, equals, "codec_name") == 0) {
            streams.emplace_back();
        }
        if (!streams.empty()) {
            streams.back()[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return streams;
}

// The WAV lasts the flight: each tick gives its period's frames, whatever its steps, and the
// sound may come alone or beside a picture and a video.
TEST_F(RenderAudioTest, TheWavHoldsEachTicksPeriodOfStereoFrames) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::uint32_t ticks;
        std::uint32_t period_ms;
        std::vector<std::string> files;  // what the folder holds afterwards, beside the settings file
    };
    const std::string settings = path("sound.ini");
    std::ofstream(settings) << "[config]\nframe_period_ms=20\nmoves_per_frame=3\n[sound]\nvolume=40\nengine=off\n";
    const Case cases[] = {
        {"the sound alone, at the default pace", {"--ticks", "12"}, 12, 30, {"flight.wav"}},
        {"a glider under a script, several steps a tick",
         {"--plane", "data/glider.pla", "--input", "tests/tools/scripts/glider_circuit.txt", "--ticks", "50", "--moves",
          "4", "--period", "7"},
         50, 7, {"flight.wav"}},
        {"the settings file's pace", {"--ticks", "9", "--settings", settings}, 9, 20, {"flight.wav"}},
        {"no steps at all", {"--ticks", "5", "--moves", "0"}, 5, 30, {"flight.wav"}},
        {"no ticks", {"--ticks", "0"}, 0, 30, {"flight.wav"}},
        {"beside a picture and a video",
         {"--ticks", "6", "--period", "1000", "--size", "64x36", "--out", path("last.png"), "--video",
          path("flight.mp4")},
         6, 1000, {"flight.mp4", "flight.wav", "last.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"render", "--audio", path("flight.wav")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_avilo(arguments, RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        expect_wav_header(read_file(path("flight.wav")), c.ticks * c.period_ms * frames_a_millisecond * 4);
        std::vector<std::string> expected = c.files;
        expected.push_back("sound.ini");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files(), expected);
        for (const char* name : {"flight.wav", "flight.mp4", "last.png"}) {
            std::filesystem::remove(path(name));
        }
    }
}

// What the WAV holds is measured from its samples: the trainer at rest on the runway, its throttle
// a quarter open and then full, is heard higher at full throttle.
TEST_F(RenderAudioTest, TheEngineInTheWavRisesWithTheThrottleOnTheRunway) {
    std::ofstream(path("throttle.txt")) << "1 throttle 0.25\n60 throttle 1\n";
    const ToolRun run = run_avilo({"render", "--input", path("throttle.txt"), "--ticks", "120", "--audio",
                                   path("flight.wav")},
                                  RunOptions{-1, false, hang_seconds});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string wav = read_file(path("flight.wav"));
    ASSERT_GT(wav.size(), wav_header_bytes);
    std::vector<std::int16_t> frames((wav.size() - wav_header_bytes) / 2);
    memcpy(frames.data(), wav.data() + wav_header_bytes, 2 * frames.size());
    // Each throttle holds for 60 ticks of 1440 frames; a span starts well after its change.
    const double quarter = dominant_frequency(frames, Channel::both, 20 * 1440, 32768, 40.0, 400.0);
    const double full = dominant_frequency(frames, Channel::both, 80 * 1440, 32768, 40.0, 400.0);
    EXPECT_GT(quarter, 40.0);
    EXPECT_GT(full, 1.3 * quarter) << "a quarter open " << quarter << " Hz, full " << full << " Hz";
    EXPECT_GT(channel_rms(frames, Channel::both, 80 * 1440, 32768), 100.0);
}

// A recording is heard as it flew, at its own pace and steps: twice the same bytes, and the same
// bytes as the flight it recorded, rendered at that pace.
TEST_F(RenderAudioTest, ARecordingSoundsAsTheFlightItRecorded) {
    const std::vector<std::string> flight{"--plane", "data/glider.pla", "--input",
                                          "tests/tools/scripts/glider_circuit.txt", "--ticks", "60", "--moves", "2"};
    record(flight, "40", "flight.avf");
    for (const char* name : {"first.wav", "second.wav"}) {
        const ToolRun run = run_avilo({"render", "--input", path("flight.avf"), "--audio", path(name)},
                                      RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, 0) << run.err;
    }
    const std::string first = read_file(path("first.wav"));
    expect_wav_header(first, 60 * 40 * frames_a_millisecond * 4);
    EXPECT_TRUE(first == read_file(path("second.wav")));

    std::vector<std::string> flown{"render"};
    flown.insert(flown.end(), flight.begin(), flight.end());
    flown.insert(flown.end(), {"--period", "40", "--audio", path("flown.wav")});
    ASSERT_EQ(run_avilo(flown, RunOptions{-1, false, hang_seconds}).exit_status, 0);
    EXPECT_TRUE(first == read_file(path("flown.wav")));
}

// The video carries the sound as AAC at 48000 frames a second in stereo, as long as its pictures,
// when --audio asks for the sound or the settings file's [sound] turns it on; else it has none.
TEST_F(RenderAudioTest, TheVideoCarriesTheSoundWhenItIsOn) {
    if (!have_program("ffprobe")) {
        GTEST_SKIP() << "ffprobe is not installed (Debian's package ffmpeg)";
    }
    std::ofstream(path("on.ini")) << "[sound]\nsound=on\nvolume=20\n";
    std::ofstream(path("off.ini")) << "[sound]\nsound=off\n";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool sound;
    };
    const Case cases[] = {
        {"with --audio", {"--audio", path("flight.wav")}, true},
        {"with sound on in the settings", {"--settings", path("on.ini")}, true},
        {"with --audio and sound off in the settings", {"--settings", path("off.ini"), "--audio", path("flight.wav")},
         true},
        {"with sound off in the settings", {"--settings", path("off.ini")}, false},
        {"without either", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"render", "--ticks", "75", "--period", "40", "--size", "64x36", "--video",
                                           path("flight.mp4")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_avilo(arguments, RunOptions{-1, false, hang_seconds});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const auto streams = probe_streams(path("flight.mp4"));
        ASSERT_EQ(streams.size(), c.sound ? 2u : 1u);
        EXPECT_EQ(streams[0].at("codec_type"), "video");
        EXPECT_EQ(streams[0].at("codec_name"), "h264");
        if (c.sound) {
            const auto& sound = streams[1];
            EXPECT_EQ(sound.at("codec_type"), "audio");
            EXPECT_EQ(sound.at("codec_name"), "aac");
            EXPECT_EQ(sound.at("sample_rate"), "48000");
            EXPECT_EQ(sound.at("channels"), "2");
            // 75 ticks of 40 ms, within one AAC frame of 1024 samples.
            EXPECT_NEAR(std::stod(sound.at("duration")), 3.0, 1024.0 / 48000.0);
        }
        std::filesystem::remove(path("flight.mp4"));
        std::filesystem::remove(path("flight.wav"));
    }
}

TEST_F(RenderAudioTest, AFailureNamesTheReasonAndLeavesNoFile) {
    record({"--ticks", "5"}, "0", "still.avf");
    record({"--ticks", "5"}, "-7", "stopped.avf");
    struct Case {
        const char* name;
        std::string command;  // a line of /bin/sh
        int status;
        std::string err;
    };
    const std::string wav = path("flight.wav");
    const std::string missing = path("no_such_folder/flight.wav");
    const Case cases[] = {
        {"a folder that does not exist", "avilo render --ticks 2 --audio " + missing, 1,
         "avilo: cannot write '" + missing + "': No such file or directory\n"},
        {"a folder that does not exist, beside a video", "avilo render --ticks 2 --video " + path("flight.mp4") +
         " --audio " + missing, 1, "avilo: cannot write '" + missing + "': No such file or directory\n"},
        {"not a regular file", "avilo render --ticks 2 --audio /dev/null", 1,
         "avilo: cannot write '/dev/null': not a regular file\n"},
        // A full disk, as a file size limit: the write fails with EFBIG rather than the signal.
        {"no room for the sound", "trap '' XFSZ; ulimit -f 64; avilo render --ticks 100 --audio " + wav, 1,
         "avilo: cannot write '" + wav + "': File too large\n"},
        // The same limit with its signal at the default action, which ends the tool (153).
        {"no room for the sound, ended by the limit's signal",
         "ulimit -c 0; ulimit -f 64; avilo render --ticks 100 --audio " + wav + " 2>/dev/null", 128 + SIGXFSZ, ""},
        {"a recording whose period runs no clock", "avilo render --input " + path("still.avf") + " --audio " + wav, 2,
         "avilo: " + path("still.avf") +
             ": sound needs a frame period of 1 ms or more, and the recording has frame_period_ms 0\n"},
        {"a recording of a negative period", "avilo render --input " + path("stopped.avf") + " --audio " + wav, 2,
         "avilo: " + path("stopped.avf") +
             ": sound needs a frame period of 1 ms or more, and the recording has frame_period_ms -7\n"},
        {"more sound than a WAV file holds", "avilo render --ticks 100000 --period 1000 --audio " + wav, 2,
         "avilo: --audio needs fewer ticks or a shorter period: 100000 ticks of 1000 ms are 4800000000 frames, "
         "and a WAV file holds at most 1073741814\n"},
        {"a tick longer than a WAV file holds", "avilo render --ticks 0 --period 4294967295 --audio " + wav, 2,
         "avilo: --audio needs fewer ticks or a shorter period: 0 ticks of 4294967295 ms are 206158430160 frames, "
         "and a WAV file holds at most 1073741814\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A WAV of that name from before stays as it was.
        std::ofstream(wav, std::ios::binary | std::ios::trunc) << "an older sound";
        const ToolRun run = run_shell(c.command, RunOptions{-1, false, hang_seconds});
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(files(), (std::vector<std::string>{"flight.wav", "still.avf", "stopped.avf"}));
        EXPECT_EQ(read_file(wav), "an older sound");
    }
}

// Ctrl+C, a hang-up or a kill while the sound and the video are made removes both temporary
// files, and the tool then ends by that signal; older files of their names stay as they were.
TEST_F(RenderAudioTest, ASignalWhileRenderingLeavesNeitherFile) {
    const std::string wav = path("flight.wav");
    const std::string video = path("flight.mp4");
    ChildOptions from_sources;
    from_sources.folder = AVILO_SOURCE_DIR;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        std::ofstream(wav, std::ios::binary | std::ios::trunc) << "an older sound";
        std::ofstream(video, std::ios::binary | std::ios::trunc) << "an older video";
        ChildProcess tool({AVILO_TOOL, "render", "--plane", "data/racer.pla", "--input",
                           "tests/tools/scripts/racer_circuit.txt", "--ticks", "1000000", "--period", "10", "--size",
                           "64x36", "--video", video, "--audio", wav},
                          from_sources);
        ASSERT_TRUE(tool.started());
        ASSERT_TRUE(holds_within(hang_seconds, [&] {
            return (part_written(".flight.mp4.") && part_written(".flight.wav.")) || !tool.running();
        }));
        ASSERT_TRUE(tool.running());
        tool.signal(number);
        EXPECT_EQ(tool.wait(hang_seconds), 128 + number);
        EXPECT_EQ(files(), (std::vector<std::string>{"flight.mp4", "flight.wav"}));
        EXPECT_EQ(read_file(wav), "an older sound");
        EXPECT_EQ(read_file(video), "an older video");
    }
}

}  // namespace
}  // namespace avilo::testing
