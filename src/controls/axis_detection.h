#pragma once

#include <cstdint>

#include "platform/controller_profile.h"

namespace avilo {

inline constexpr std::int32_t detection_move = 8192;     // this far from rest is a move in that direction
inline constexpr std::int32_t detection_travel = 16384;  // the least travel of a detected axis
inline constexpr std::int32_t detection_still = 512;     // a smaller change between two samples is stillness
inline constexpr std::int32_t detection_still_samples = 10;  // samples of stillness that end the detection

// Finding the axis of one control while the pilot moves its stick as asked: a stick that springs
// back fully to the control's high end (left, forward), then fully to its low end (right, back),
// then let go; a throttle fully closed, then to full, and left there. The axis that moved most is
// the control's; its direction comes from the end the pilot finishes at, not from the first move,
// so that a move the wrong way first does not turn it round: a stick's last move before it is let
// go is to the low end, a throttle is left at full. (A joystick sends the high ends, left, forward
// and full throttle, as low values; an axis that sends them as high values is reversed.) The
// detection ends once that axis has covered enough travel and every axis has been still for a
// while: for a stick that springs back, back near its rest with moves to both sides behind it, and
// where it came to rest is its centre; for a throttle, left at either end. A throttle's closed end
// is moved in by the few units, if any, that make it read exactly closed.
struct AxisDetection {
    bool centring = true;  // the control's stick springs back to its centre
    std::int32_t axis_count = 0;
    std::int16_t rest[platform::max_controller_axes]{};  // values when the detection began
    std::int16_t low[platform::max_controller_axes]{};   // lowest and highest values since
    std::int16_t high[platform::max_controller_axes]{};
    std::int16_t last[platform::max_controller_axes]{};  // the previous sample
    std::int8_t first_move[platform::max_controller_axes]{};  // -1 or 1 once the axis has moved, else 0
    std::int8_t last_move[platform::max_controller_axes]{};   // the side of rest it moved to last
    std::int32_t still_samples = 0;  // samples in a row in which no axis moved
    bool finished = false;
    // Once finished: the axis, its direction and travel, and for a stick that springs back its
    // centre.
    platform::AxisSource result{platform::no_axis, false, 0, 0};
};

void start_axis_detection(AxisDetection& detection, const platform::ControllerInputs& rest, bool centring);

// Takes one sample of the device; true once the detection has finished (also before it). A
// sample of a device with another number of axes is not taken.
bool take_detection_sample(AxisDetection& detection, const platform::ControllerInputs& sample);

}  // namespace avilo
