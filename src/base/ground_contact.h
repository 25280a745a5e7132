#pragma once

namespace avilo {

// The flight step puts the model on the ground when the sum of its height and its climb, added
// in double, ends strictly below this level.
inline constexpr double ground_contact_level = -1.8;

// The ground contact level as a height is stored, in float: where the model rests on the
// ground, and where a launch on the runway puts it.
inline constexpr float ground_contact_height = -1.8f;
static_assert(ground_contact_height == static_cast<float>(ground_contact_level));

// Added to a height, in double, to give the height above the ground, so that the model at rest
// shows 0.
inline constexpr double above_ground_offset = -ground_contact_level;

}  // namespace avilo
