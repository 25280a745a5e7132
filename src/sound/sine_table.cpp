#include "sound/sine_table.h"

#include <array>

namespace avilo {
namespace {

constexpr int table_bits = 12;
constexpr int table_size = 1 << table_bits;
constexpr double pi = 3.14159265358979323846;

// The sine of x in [0, pi/2] by its Taylor series to the 17th power, whose error there is below
// 1e-15.
constexpr double quarter_sine(double x) {
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 8; ++n) {
        term = term * -x2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum = sum + term;
    }
    return sum;
}

// One entry more than a turn, so that interpolation never wraps.
constexpr std::array<double, table_size + 1> make_table() {
    std::array<double, table_size + 1> table{};
    const int quarter = table_size / 4;
    for (int i = 0; i <= quarter; ++i) {
        const double value = quarter_sine(static_cast<double>(i) * (2.0 * pi / table_size));
        table[i] = value;
        table[2 * quarter - i] = value;
        table[2 * quarter + i] = -value;
        table[table_size - i] = -value;
    }
    table[0] = 0.0;
    table[2 * quarter] = 0.0;
    table[table_size] = 0.0;
    return table;
}

constexpr std::array<double, table_size + 1> sine_table = make_table();

}  // namespace

double sine_of_phase(std::uint32_t phase) {
    const std::uint32_t index = phase >> (32 - table_bits);
    const double fraction = static_cast<double>(phase & ((1u << (32 - table_bits)) - 1u)) * (1.0 / (1u << (32 - table_bits)));
    const double below = sine_table[index];
    return below + (sine_table[index + 1] - below) * fraction;
}

}  // namespace avilo
