/*
 * Measures loudness, pitch, sign changes and left-right balance of interleaved stereo samples. The
 * measures work on doubles and read the caller's frames without changing them; the pitch measure
 * copies a windowed span into a complex buffer and transforms that. No span is checked against the
 * size of the vector, so first + count must not exceed half the number of samples.
 */
#include "test_support/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace avilo::testing {
namespace {

// Frame 3 has its left sample at index 6 and its right at 7. For both, the two are averaged, so
// opposite samples such as 1000 and -1000 cancel to 0.
double sample(const std::vector<std::int16_t>& frames, Channel channel, std::size_t frame) {
    switch (channel) {
        case Channel::left:
            return frames[2 * frame];
        case Channel::right:
            return frames[2 * frame + 1];
        case Channel::both:
            break;
    }
    return 0.5 * (static_cast<double>(frames[2 * frame]) + frames[2 * frame + 1]);
}

// An iterative radix-2 FFT in place; values.size() is a power of two.
void fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    // Reorders the values by reversed index bits, with j counting up from the top bit: for n = 8,
    // i = 1, 2, 3, 4 meets j = 4, 2, 6, 1. Swapping only when i < j keeps a pair from being
    // swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j |= bit;
        if (i < j) {
            std::swap(values[i], values[j]);
        }
    }
    // Joins neighbouring transforms of half the length into one, doubling the length until it
    // spans all n values.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        for (std::size_t start = 0; start < n; start += length) {
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> twiddle = std::polar(1.0, angle * static_cast<double>(k));
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * twiddle;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
            }
        }
    }
}

}  // namespace

double channel_rms(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first, std::size_t count) {
    if (count == 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        // Averages the squares rather than squaring sample()'s average, so channels in opposite
        // phase do not cancel: 1000 and -1000 give 1000, not 0.
        if (channel == Channel::both) {
            const double left = frames[2 * i];
            const double right = frames[2 * i + 1];
            sum += 0.5 * (left * left + right * right);
        } else {
            const double value = sample(frames, channel, i);
            sum += value * value;
        }
    }
    return std::sqrt(sum / static_cast<double>(count));
}

double dominant_frequency(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first,
                          std::size_t count, double low_hz, double high_hz) {
    // A count of 48000 gives n = 32768; the frames after those are not looked at.
    std::size_t n = 1;
    while (n * 2 <= count) {
        n *= 2;
    }
    // Below 4 there is no bin between the constant part and the middle of the spectrum, and for n
    // = 1 the n / 2 - 1 further down would wrap around.
    if (n < 4) {
        return 0.0;
    }
    std::vector<std::complex<double>> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        values[i] = sample(frames, channel, first + i) * window;
    }
    fft(values);
    const double bin_hz = analysis_sample_rate / static_cast<double>(n);
    std::size_t low = static_cast<std::size_t>(std::ceil(low_hz / bin_hz));
    std::size_t high = static_cast<std::size_t>(std::floor(high_hz / bin_hz));
    // Keeping to bins 1 to n / 2 - 1 leaves out the constant part and ensures that the peak has a
    // neighbour on both sides for the parabola.
    low = std::max<std::size_t>(low, 1);
    high = std::min(high, n / 2 - 1);
    std::size_t peak = 0;
    double peak_magnitude = 0.0;
    for (std::size_t k = low; k <= high; ++k) {
        if (std::abs(values[k]) > peak_magnitude) {
            peak_magnitude = std::abs(values[k]);
            peak = k;
        }
    }
    if (peak == 0) {
        return 0.0;
    }
    // The small addend keeps the logarithm finite when a neighbour is exactly zero; the peak
    // itself is above zero here.
    const double before = std::log(std::abs(values[peak - 1]) + 1e-12);
    const double at = std::log(peak_magnitude);
    const double after = std::log(std::abs(values[peak + 1]) + 1e-12);
    const double curvature = before - 2.0 * at + after;
    // Logarithms of 1, 3 and 2 give a curvature of -3 and an offset of 1/6 of a bin towards the
    // larger neighbour. Without a downward curve, possible when a louder bin lies just outside the
    // range, the bin's own frequency is used.
    const double offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    return (static_cast<double>(peak) + offset) * bin_hz;
}

std::size_t zero_crossings(const std::vector<std::int16_t>& frames, Channel channel, std::size_t first,
                           std::size_t count) {
    std::size_t crossings = 0;
    int sign = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const double value = sample(frames, channel, i);
        const int now = value > 0.0 ? 1 : (value < 0.0 ? -1 : sign);
        // The first nonzero sample only sets the sign, so 0, 5, 0, 3, -2 counts one crossing.
        if (sign != 0 && now != sign) {
            ++crossings;
        }
        sign = now;
    }
    return crossings;
}

double balance(const std::vector<std::int16_t>& frames, std::size_t first, std::size_t count) {
    const double left = channel_rms(frames, Channel::left, first, count);
    const double right = channel_rms(frames, Channel::right, first, count);
    // RMS values of 100 on the left and 300 on the right give 200 / 400 = 0.5; the test of the sum
    // avoids dividing by zero in silence.
    return left + right > 0.0 ? (right - left) / (right + left) : 0.0;
}

}  // namespace avilo::testing
