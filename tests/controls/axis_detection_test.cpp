/*
 * Feeds scripted samples to AxisDetection and checks which axis it picks, its direction and
 * travel, and the sample on which it finishes. start_axis_detection takes the rest position;
 * take_detection_sample then takes samples one by one until an axis has travelled far enough and
 * the whole device has been still. The centring flag separates a stick, which must not stay at one
 * end, from a throttle, which may.
 */
#include "controls/axis_detection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace avilo {
namespace {

using platform::AxisSource;
using platform::ControllerInputs;
using platform::no_axis;

// Four axes of a device; each step is one sample, repeated `times` times.
struct Step {
    std::int16_t axes[4];
    int times;
};

// The axis count has to stay at 4 for the whole run, because a sample with another count is turned
// down.
ControllerInputs sample(const Step& step) {
    ControllerInputs inputs;
    inputs.axis_count = 4;
    for (int a = 0; a < 4; ++a) {
        inputs.axes[a] = step.axes[a];
    }
    return inputs;
}

TEST(AxisDetectionTest, FindsTheAxisThatMovedMostItsDirectionAndTravel) {
    struct Case {
        const char* name;
        bool centring;
        std::vector<Step> steps;  // the first is the rest
        AxisSource expected;      // no_axis: not finished
        // Stays 0 for cases that must not finish. In the waiting case the 3000 on the fourth axis
        // starts the still count again, so the finish comes at 2 + (still - 1) + 1 + still = 2 + 2
        // * still.
        int samples_to_finish;    // samples after the rest until it finished
    };
    constexpr int still = detection_still_samples;
    constexpr int settle = still + 1;  // the first sample at rest still moved from the one before
    // For a stick, the ends reached last decide the direction: low then high is not reversed, high
    // then low is, so the first push to 26000 in the wrong-way case does not count. A throttle
    // left at the high end is reversed, because the joystick's third axis reads lowest at full
    // throttle. Its closed end is moved in, as from -32768 to -32757, while the open end stays.
    const Case cases[] = {
        {"stick left, then right, let go: its rest is the centre",
         true,
         {{{0, 0, 0, 0}, 1}, {{0, -26000, 300, 0}, 1}, {{0, 26000, -300, 0}, 1}, {{0, 10, 0, 0}, settle}},
         {1, false, -26000, 26000, 10},
         2 + settle},
        {"an axis that sends left as high values: reversed",
         true,
         {{{0, 0, 0, 0}, 1}, {{0, 0, 0, 32767}, 1}, {{0, 0, 0, -32768}, 1}, {{0, 0, 0, 5}, settle}},
         {3, true, -32768, 32767, 5},
         2 + settle},
        {"a stick moved the wrong way first, then as asked",
         true,
         {{{0, 1200, 0, 0}, 1},
          {{0, 26000, 0, 0}, 1},
          {{0, -26000, 0, 0}, 1},
          {{0, 26000, 0, 0}, 1},
          {{0, 1180, 0, 0}, settle}},
         {1, false, -26000, 26000, 1180},
         3 + settle},
        {"a throttle from closed at the low end to full, left there",
         false,
         {{{-26214, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 1}, {{26214, 0, 0, 0}, settle}},
         {0, true, -26213, 26214},  // over 52428 units the closed end would read a sixtieth open
         1 + settle},
        {"a throttle left at full",
         false,
         {{{0, 0, -32768, 0}, 1}, {{0, 0, 32767, 0}, settle}},
         {2, true, -32757, 32767},
         settle},
        {"a throttle moved to full first, then closed, then left at full",
         false,
         {{{0, 0, 0, 0}, 1}, {{0, 0, -32768, 0}, 1}, {{0, 0, 32767, 0}, 1}, {{0, 0, -32768, 0}, 1}, {{0, 0, 32767, 0}, settle}},
         {2, true, -32757, 32767},
         3 + settle},
        {"a throttle whose closed end is high: not reversed, the high end moved in",
         false,
         {{{0, 0, 0, 32767}, 1}, {{0, 0, 0, 0}, 1}, {{0, 0, 0, -32768}, settle}},
         {3, false, -32768, 32756},
         1 + settle},
        {"a stick held at one end does not finish",
         true,
         {{{0, 0, 0, 0}, 1}, {{-30000, 0, 0, 0}, 3 * still}},
         {no_axis, false, 0, 0},
         0},
        {"a small move does not count",
         true,
         {{{0, 0, 0, 0}, 1}, {{-8000, 0, 0, 0}, 1}, {{8000, 0, 0, 0}, 1}, {{0, 0, 0, 0}, 3 * still}},
         {no_axis, false, 0, 0},
         0},
        {"it waits until every axis is still",
         true,
         {{{0, 0, 0, 0}, 1},
          {{-20000, 0, 0, 0}, 1},
          {{20000, 0, 0, 0}, 1},
          {{0, 0, 0, 0}, still - 1},
          {{0, 0, 0, 3000}, 1},
          {{0, 0, 0, 3000}, still}},
         {0, false, -20000, 20000, 0},
         2 + 2 * still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AxisDetection detection;
        start_axis_detection(detection, sample(c.steps[0]), c.centring);
        int taken = 0;
        int finished_after = 0;
        for (std::size_t s = 1; s < c.steps.size(); ++s) {
            for (int i = 0; i < c.steps[s].times; ++i) {
                ++taken;
                // The call stands first in the condition, so samples keep going in after the
                // finish while the first finishing count is kept.
                if (take_detection_sample(detection, sample(c.steps[s])) && finished_after == 0) {
                    finished_after = taken;
                }
            }
        }
        EXPECT_EQ(detection.finished, c.expected.axis != no_axis);
        EXPECT_EQ(finished_after, c.samples_to_finish);
        if (detection.finished) {
            EXPECT_EQ(detection.result, c.expected);
        }
    }
}

TEST(AxisDetectionTest, ASampleOfAnotherDeviceIsNotTaken) {
    AxisDetection detection;
    start_axis_detection(detection, sample({{0, 0, 0, 0}, 1}), true);
    // Axis 0 is far from its rest here, so low[0] still being 0 shows that the refused sample did
    // not widen the travel.
    ControllerInputs other = sample({{-30000, 30000, 0, 0}, 1});
    other.axis_count = 2;
    EXPECT_FALSE(take_detection_sample(detection, other));
    EXPECT_EQ(detection.low[0], 0);
}

}  // namespace
}  // namespace avilo
