#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "world/vector3.h"

namespace avilo::testing {

inline std::uint32_t bits(float value) {
    std::uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

// Each component compared as its bit pattern, so that -0 and +0 differ.
inline void expect_same_bits(const Vector3& actual, const Vector3& expected) {
    EXPECT_EQ(bits(actual.x), bits(expected.x));
    EXPECT_EQ(bits(actual.y), bits(expected.y));
    EXPECT_EQ(bits(actual.z), bits(expected.z));
}

}  // namespace avilo::testing
