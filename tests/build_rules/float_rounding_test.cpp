#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

struct Terms {
    float x, y, z;
};

// Outside an anonymous namespace, so the compiler cannot fold them into constants.
Terms forward{0.0f, 1.0f, 0.0f};
Terms velocity{0.0f, 0.01f, 0.0f};
double drag_force = 0.0099999997764825821 * 0.0066;
double thrust_force = 0.0035;
Terms new_velocity;
void step_new_velocity();

// The first powered step's sum of drag, thrust and velocity, each force rounded to float on
// being stored. GCC 12's vectorizer, when it is on, widens the drag product without that
// rounding and the sum comes out one float lower; this file is built with the project's flags.
__attribute__((noinline)) void step_new_velocity() {
    const Terms thrust{static_cast<float>(thrust_force * forward.x), static_cast<float>(thrust_force * forward.y),
                       static_cast<float>(thrust_force * forward.z)};
    const Terms drag{static_cast<float>(-static_cast<double>(forward.x) * drag_force),
                     static_cast<float>(-static_cast<double>(forward.y) * drag_force),
                     static_cast<float>(-static_cast<double>(forward.z) * drag_force)};
    new_velocity.x = static_cast<float>(static_cast<double>(drag.x) + thrust.x + velocity.x);
    new_velocity.y = static_cast<float>(static_cast<double>(drag.y) + thrust.y + velocity.y);
    new_velocity.z = static_cast<float>(static_cast<double>(drag.z) + thrust.z + velocity.z);
}

namespace {

std::uint32_t bits(float value) {
    std::uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

TEST(FloatRoundingTest, StoredForcesStayRoundedUnderOptimisation) {
    const float expected = static_cast<float>(
        static_cast<double>(static_cast<float>(-1.0 * drag_force)) + static_cast<float>(thrust_force) + 0.01f);
    step_new_velocity();
    EXPECT_EQ(bits(new_velocity.y), bits(expected));
    EXPECT_EQ(bits(new_velocity.y), bits(0.0134340003f));
}

}  // namespace
