#pragma once

#include <cstdint>

namespace avilo {

// The weather's three colour indices, built in for the cloudy scene; any other weather in the
// settings gives the blue sky over green ground.
struct SceneColours {
    std::int32_t sky_colour = 7;
    std::int32_t ground_colour = 7;
    std::int32_t line_colour = 8;  // the shadow, the poles and the model's outlines
};

}  // namespace avilo
