#include "platform/sdl/audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/joystick_device.h"
#include "test_support/game_doubles.h"
#include "test_support/scoped_process_state.h"

namespace avilo::platform {
namespace {

constexpr std::int32_t rate = 48000;

// Frame n holds n + 1 on the left and -(n + 1) on the right: never silence, so that silence in
// the device's file marks where no frame was played, and a frame out of place or torn shows.
std::vector<std::int16_t> frames_from(std::size_t first, std::size_t frames) {
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<std::int16_t>((first + i) % 30000 + 1);
        samples[2 * i + 1] = static_cast<std::int16_t>(-samples[2 * i]);
    }
    return samples;
}

std::vector<std::int16_t> read_samples(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

std::uintmax_t size_of(const std::string& file) {
    std::error_code ignored;
    const std::uintmax_t size = std::filesystem::file_size(file, ignored);
    return ignored ? 0 : size;
}

// Waits up to ten seconds for the condition: SDL's disk driver plays in real time, so what the
// device does shows only as it goes.
template <class Condition>
bool wait_for(Condition condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The device's file as silence, then exactly the frames, then silence: true, or the reason.
::testing::AssertionResult played_alone(const std::vector<std::int16_t>& file, const std::vector<std::int16_t>& frames) {
    std::size_t start = 0;
    while (start < file.size() && file[start] == 0) {
        ++start;
    }
    start -= start % 2;
    if (file.size() - start < frames.size()) {
        return ::testing::AssertionFailure() << "the file holds " << (file.size() - start) / 2 << " frames after its silence, "
                                             << frames.size() / 2 << " were written";
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (file[start + i] != frames[i]) {
            return ::testing::AssertionFailure() << "frame " << i / 2 << " differs: " << file[start + i] << " for " << frames[i];
        }
    }
    for (std::size_t i = start + frames.size(); i < file.size(); ++i) {
        if (file[i] != 0) {
            return ::testing::AssertionFailure() << "a sample after the frames is not silence, at frame " << (i - start) / 2;
        }
    }
    return ::testing::AssertionSuccess();
}

// Writes through the disk driver into a file of the test's folder, the device paused at the start
// so that nothing is taken while the case writes; then the device plays on its own.
TEST(SdlAudioOutputTest, TheFramesWrittenArePlayedInOrderUpToTheCeiling) {
    struct Case {
        const char* name;
        std::size_t tick_frames;           // told to the output; 0 leaves its 30 ms
        std::vector<std::size_t> writes;   // frames of each write, numbered on from one to the next
        std::size_t dropped;               // the newest frames beyond the ceiling
    };
    const Case cases[] = {
        {"60 ms in one write, the ceiling of a 30 ms tick", 0, {2880}, 0},
        {"ticks of 30 ms", 1440, {1440, 1440}, 0},
        {"past the ceiling the newest frames are dropped", 0, {2000, 1000}, 120},
        {"a write into a full ring drops all of it", 1440, {2880, 480}, 480},
        {"a tick of 100 ms raises the ceiling to the tick and 30 ms", 4800, {4800, 1440, 100}, 100},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.file(std::string("out") + std::to_string(&c - cases) + ".raw");
        const testing::ScopedVariables driver({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file}});
        SdlAudioOutput output;
        output.set_paused(true);
        std::string error;
        ASSERT_TRUE(output.open(rate, error)) << error;
        output.set_tick_frames(c.tick_frames);
        std::size_t numbered = 0;
        for (std::size_t frames : c.writes) {
            output.write(frames_from(numbered, frames).data(), frames);
            numbered += frames;
        }
        const std::size_t kept = numbered - c.dropped;
        EXPECT_EQ(output.dropped_frames(), c.dropped);
        EXPECT_EQ(output.buffered_frames(), kept);

        // Paused, the device goes on playing silence into its file and takes no frame.
        ASSERT_TRUE(wait_for([&] { return size_of(file) >= 32768; }));
        EXPECT_EQ(output.buffered_frames(), kept);
        EXPECT_EQ(output.underruns(), 0u);

        // Playing, it takes every frame; the one underrun is the empty ring after the last.
        output.set_paused(false);
        ASSERT_TRUE(wait_for([&] { return output.underruns() > 0; }));
        EXPECT_EQ(output.buffered_frames(), 0u);
        EXPECT_EQ(output.underruns(), 1u);

        // After the underrun the device fills its prebuffer again before it plays.
        output.write(frames_from(0, 1000).data(), 1000);
        const std::uintmax_t played = size_of(file);
        ASSERT_TRUE(wait_for([&] { return size_of(file) >= played + 32768; }));
        EXPECT_EQ(output.buffered_frames(), 1000u);
        EXPECT_EQ(output.underruns(), 1u);
        output.close();

        std::vector<std::int16_t> expected = frames_from(0, kept);
        EXPECT_TRUE(played_alone(read_samples(file), expected));
    }
}

// No device to open gives false with SDL's reason, and the output takes every call as one never
// opened; the next open with a device works.
TEST(SdlAudioOutputTest, NoDeviceGivesSdlsReasonAndLeavesTheOutputClosed) {
    struct Case {
        const char* name;
        const char* driver;
        const char* file;  // the disk driver's, in the test's folder
        const char* reason_holds;
    };
    const Case cases[] = {
        {"a driver SDL does not have", "no_such_driver", "out.raw", "no_such_driver"},
        {"the disk driver's file cannot be made", "disk", "no_such_folder/out.raw", ""},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlAudioOutput output;
        {
            const testing::ScopedVariables driver({{"SDL_AUDIODRIVER", c.driver}, {"SDL_DISKAUDIOFILE", folder.file(c.file)}});
            std::string error;
            EXPECT_FALSE(output.open(rate, error));
            EXPECT_FALSE(error.empty());
            EXPECT_NE(error.find(c.reason_holds), std::string::npos) << error;
        }
        output.write(frames_from(0, 100).data(), 100);
        output.set_paused(true);
        output.set_paused(false);
        output.close();
        output.close();
        EXPECT_EQ(output.buffered_frames(), 0u);
        EXPECT_EQ(output.underruns(), 0u);
        EXPECT_EQ(output.dropped_frames(), 0u);

        const testing::ScopedVariables dummy({{"SDL_AUDIODRIVER", std::string("dummy")}});
        std::string error;
        EXPECT_TRUE(output.open(rate, error)) << error;
        output.close();
    }
}

TEST(SdlAudioOutputTest, AnOutputNeverOpenedTakesEveryCall) {
    SdlAudioOutput output;
    output.close();
    output.write(frames_from(0, 10).data(), 10);
    output.set_tick_frames(1440);
    output.set_paused(true);
    output.close();
    EXPECT_EQ(output.underruns(), 0u);
    EXPECT_EQ(output.dropped_frames(), 0u);
}

// The audio subsystem and the joystick's come and go each on their own: a stick stays readable
// while the sound opens and closes, the sound plays on while the joysticks' user goes, and SDL
// neither takes a signal nor queues an event.
TEST(SdlAudioOutputTest, TheJoystickAndTheSoundDoNotDisturbEachOther) {
    const testing::ScopedVariables dummy({{"SDL_AUDIODRIVER", std::string("dummy")}});
    auto stick_reads = [](SdlJoystick& joystick, std::int16_t x) {
        set_virtual_joystick_axis(0, x);
        JoystickPosition position{};
        return joystick.get_position(position) == 0 && position.x == static_cast<std::uint32_t>(x + 32768);
    };
    {
        SdlJoystick joystick;
        ASSERT_TRUE(attach_virtual_joystick(3, 2)) << SDL_GetError();
        EXPECT_TRUE(stick_reads(joystick, -1000));
        SdlAudioOutput output;
        std::string error;
        ASSERT_TRUE(output.open(rate, error)) << error;
        EXPECT_TRUE(stick_reads(joystick, 2000));
        output.close();
        EXPECT_TRUE(stick_reads(joystick, 3000));
        detach_virtual_joystick();
    }

    SdlAudioOutput output;
    std::string error;
    ASSERT_TRUE(output.open(rate, error)) << error;
    {
        SdlJoystick joystick;
        ASSERT_TRUE(attach_virtual_joystick(3, 2)) << SDL_GetError();
        EXPECT_TRUE(stick_reads(joystick, 4000));
        detach_virtual_joystick();
    }
    output.write(frames_from(0, 2880).data(), 2880);
    EXPECT_TRUE(wait_for([&] { return output.underruns() == 1 && output.buffered_frames() == 0; }))
        << "the device plays what it is given";

    struct sigaction action {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    output.close();
}

}  // namespace
}  // namespace avilo::platform
