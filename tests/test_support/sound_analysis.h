#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace avilo::testing {

// Plain measures of stereo sound for the tests: interleaved int16 frames (left, then right) at
// 48000 frames a second, measured over a span of frames [first, first + count).
enum class Channel { left, right, both };

inline constexpr double analysis_sample_rate = 48000.0;

// The root mean square of the channel's samples over the span, in sample units (0 to 32768);
// both is the mean of the two channels' squares.
double channel_rms(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first, std::size_t count);

// The frequency in Hz of the strongest component between low_hz and high_hz: a Hann-windowed FFT
// over the largest power of two of frames the span holds, with the peak found between bins by a
// parabola through the logarithms of the three magnitudes around it (a fraction of a per cent at
// 65536 frames). 0 for a silent span.
double dominant_frequency(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first,
                          std::size_t count, double low_hz = 20.0, double high_hz = 20000.0);

// How many times the channel's sign changes over the span (a zero sample keeps the sign before it).
std::size_t zero_crossings(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first,
                           std::size_t count);

// (right - left) / (right + left) of the two channels' RMS: -1 all left, 0 centred, +1 all right;
// 0 for a silent span.
double balance(const std::vector<std::int16_t>& frames, std::size_t first, std::size_t count);

}  // namespace avilo::testing
