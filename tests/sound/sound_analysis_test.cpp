/*
 * Tries the sound measures on signals whose answers are known beforehand: level, balance between
 * the channels, strongest frequency and zero crossings. The signals are synthesised sines, single
 * or summed, and plain silence. Other sound tests rely on these measures, so their tolerances rest
 * on the accuracy shown here.
 */
#include "test_support/sound_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace avilo::testing {
namespace {

// Frames of a sine on each channel, made with the library's own sine, which the measures must find.
std::vector<std::int16_t> two_sines(double left_hz, double left_amplitude, double right_hz, double right_amplitude,
                                    std::size_t count) {
    std::vector<std::int16_t> frames(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / analysis_sample_rate;
        // Left and right samples alternate. Rounding to the nearest value avoids the pull toward
        // zero that a bare cast would add.
        frames[2 * i] = static_cast<std::int16_t>(std::lround(left_amplitude * std::sin(2.0 * std::numbers::pi * left_hz * t)));
        frames[2 * i + 1] =
            static_cast<std::int16_t>(std::lround(right_amplitude * std::sin(2.0 * std::numbers::pi * right_hz * t)));
    }
    return frames;
}

TEST(SoundAnalysisTest, MeasuresKnownSines) {
    struct Case {
        const char* name;
        double left_hz, left_amplitude, right_hz, right_amplitude;
        double expected_balance;
    };
    // The expected balance is right minus left over their sum: for 5000 and 15000 that is 10000 /
    // 20000 = 0.5, and with the left alone it is -1.
    const Case cases[] = {
        {"equal", 440.0, 10000.0, 440.0, 10000.0, 0.0},
        {"left only", 97.3, 20000.0, 1000.0, 0.0, -1.0},
        {"right louder", 1234.5, 5000.0, 61.7, 15000.0, 0.5},
    };
    const std::size_t count = 96000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int16_t> frames = two_sines(c.left_hz, c.left_amplitude, c.right_hz, c.right_amplitude, count);
        // A span of whole periods would give the amplitude over the square root of 2 exactly.
        EXPECT_NEAR(channel_rms(frames, Channel::left, 0, count), c.left_amplitude / std::sqrt(2.0), 1e-3 * c.left_amplitude + 1.0);
        EXPECT_NEAR(channel_rms(frames, Channel::right, 0, count), c.right_amplitude / std::sqrt(2.0),
                    1e-3 * c.right_amplitude + 1.0);
        EXPECT_NEAR(balance(frames, 0, count), c.expected_balance, 1e-3);
        EXPECT_NEAR(dominant_frequency(frames, Channel::left, 0, count), c.left_amplitude > 0.0 ? c.left_hz : 0.0,
                    0.001 * c.left_hz);
        // The silent right channel of "left only" has a nominal 1000 Hz but nothing to measure, so
        // it is left out. For 440 Hz the crossings should come to 1760.
        if (c.right_amplitude > 0.0) {
            EXPECT_NEAR(dominant_frequency(frames, Channel::right, 0, count), c.right_hz, 0.001 * c.right_hz);
            // Two crossings a period over two seconds, give or take the ends.
            EXPECT_NEAR(static_cast<double>(zero_crossings(frames, Channel::right, 0, count)), 4.0 * c.right_hz, 2.0);
        }
    }
}

TEST(SoundAnalysisTest, FindsTheStrongestComponentWithinTheBand) {
    std::vector<std::int16_t> frames = two_sines(300.0, 12000.0, 300.0, 12000.0, 65536);
    const std::vector<std::int16_t> weaker = two_sines(2000.0, 3000.0, 2000.0, 3000.0, 65536);
    // The sum peaks at no more than 12000 + 3000 = 15000, which fits 16 bits, so the cast cannot
    // wrap.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i] = static_cast<std::int16_t>(frames[i] + weaker[i]);
    }
    // Over the full range the 300 Hz sine wins, being four times as strong. The band from 1000 to
    // 5000 Hz shuts it out and leaves the one at 2000 Hz.
    EXPECT_NEAR(dominant_frequency(frames, Channel::both, 0, 65536), 300.0, 0.3);
    EXPECT_NEAR(dominant_frequency(frames, Channel::both, 0, 65536, 1000.0, 5000.0), 2000.0, 2.0);
    // With no signal the balance would be zero over zero and no frequency stands out, so the
    // measures must answer 0 and not NaN.
    const std::vector<std::int16_t> silence(2 * 4096, 0);
    EXPECT_EQ(dominant_frequency(silence, Channel::left, 0, 4096), 0.0);
    EXPECT_EQ(balance(silence, 0, 4096), 0.0);
    EXPECT_EQ(zero_crossings(silence, Channel::left, 0, 4096), 0u);
}

}  // namespace
}  // namespace avilo::testing
