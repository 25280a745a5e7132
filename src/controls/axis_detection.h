#pragma once

#include <cstdint>

#include "platform/controller_profile.h"

namespace avilo {

inline constexpr std::int32_t detection_move = 8192;     // this far from rest is a move in that direction
inline constexpr std::int32_t detection_travel = 16384;  // the least travel of a detected axis
inline constexpr std::int32_t detection_still = 512;     // a smaller change between two samples is stillness
inline constexpr std::int32_t detection_still_samples = 10;  // samples of stillness that end the detection

// Finding the axis of one control while the pilot moves its stick: the axis that moved most,
// the direction it moved in first, which decides whether it is reversed (the first move is to
// the control's high end: left, forward, full throttle, which a joystick sends as low values),
// and the travel it covered. It ends once that axis has covered enough travel and every axis has
// been still for a while: for a stick that springs back, back at its rest with moves to both
// sides behind it; for a throttle, left at either end. A throttle's closed end is moved in by
// the few units, if any, that make it read exactly closed.
struct AxisDetection {
    bool centring = true;  // the control's stick springs back to its centre
    std::int32_t axis_count = 0;
    std::int16_t rest[platform::max_controller_axes]{};  // values when the detection began
    std::int16_t low[platform::max_controller_axes]{};   // lowest and highest values since
    std::int16_t high[platform::max_controller_axes]{};
    std::int16_t last[platform::max_controller_axes]{};  // the previous sample
    std::int8_t first_move[platform::max_controller_axes]{};  // -1 or 1 once the axis has moved, else 0
    std::int32_t still_samples = 0;  // samples in a row in which no axis moved
    bool finished = false;
    platform::AxisSource result{platform::no_axis, false, 0, 0};  // once finished
};

void start_axis_detection(AxisDetection& detection, const platform::ControllerInputs& rest, bool centring);

// Takes one sample of the device; true once the detection has finished (also before it). A
// sample of a device with another number of axes is not taken.
bool take_detection_sample(AxisDetection& detection, const platform::ControllerInputs& sample);

}  // namespace avilo
