#pragma once

#include "world/vector3.h"

namespace avilo {

// Where the wind sock's pole stands on the drawn ground, across the runway from the pilot.
inline constexpr Vector3 wind_sock_foot{11.0f, -3.0f, -2.0f};

inline constexpr int wind_sock_stations = 4;  // rings along the sock, from its mouth to its tail

// The sock in world coordinates for the air's velocity at it: the pole, and the sock as rings of
// four corners, two across the wind and two in the plane the sock hangs in, so that its two
// crossed faces show it from every side.
struct WindSockShape {
    Vector3 pole_top;
    Vector3 ring[wind_sock_stations][4];  // across +, in the hanging plane +, across -, in the plane -
};

// The sock hangs along the pole in a calm and streams straight out downwind in a strong wind,
// in between at an angle that grows with the horizontal air speed.
WindSockShape wind_sock_shape(const Vector3& air_velocity);

// Draws the sock for the air at its mouth in the latest step's camera, only while the air has a
// wind (a steady wind or gusts); nothing at all in still air or with thermals alone.
void draw_wind_sock();

}  // namespace avilo
