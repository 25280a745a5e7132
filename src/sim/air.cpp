#include "sim/air.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/ground_contact.h"

namespace avilo {
namespace {

// The settings count in what the pilot reads: the speed text shows units per step times 100, and
// the altitude text five per unit of height. A second is taken as 1000 / 30 flight steps, the
// default frame period with one step a frame, whatever the timer runs at, so that the air flies
// the same in every recording of it.
constexpr double speed_text_per_unit = 100.0;
constexpr double altitude_text_per_unit = 5.0;
constexpr double seconds_per_step = 0.030;

// The gusts: a first-order filter of white noise per component, whose correlation time runs
// from 10 s in still turbulence (0) down to 1 s in rough (1). Across the wind the gust is a share
// of the gust along it, upward another; both grow with the turbulence.
constexpr double calm_correlation_seconds = 10.0;
constexpr double rough_correlation_seconds = 1.0;
constexpr double calm_across_share = 0.2;
constexpr double rough_across_share = 1.0;
constexpr double rough_upward_share = 0.5;

// The thermals are born over a square around the pilot, and one that drifts out of a larger square
// is replaced, as is one that has lived its life.
constexpr double birth_half_width = 120.0;  // world units
constexpr double drift_half_width = 160.0;
constexpr double least_life_steps = 6000.0;  // three minutes
constexpr double most_life_steps = 12000.0;  // six minutes
constexpr double per_fade_steps = 0.001;     // 30 s (1000 steps) to grow to full strength, and as long to die
constexpr double least_strength_share = 0.7;
constexpr double least_radius_share = 0.8;
constexpr double most_radius_share = 1.2;

// The air's vertical motion fades to nothing at the ground over this height above the ground
// contact level, and the thermals end under a ceiling.
constexpr double per_ground_fade_height = 0.1;  // from none on the ground to all of it 10 units up
constexpr double thermal_top = 120.0;           // full climb up to here above the ground contact level
constexpr double per_ceiling_fade = 1.0 / 30.0;  // and none 30 units higher

// A uniform deviate on (-1/2, 1/2) is scaled by this to unit variance.
constexpr double sqrt_twelve = 3.4641016151377544;

// splitmix64: one 64-bit word of state, a fixed sequence on every machine.
std::uint64_t next_random(std::uint64_t& state) {
    state += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Uniform on [0, 1), 53 bits.
double uniform(std::uint64_t& state) { return static_cast<double>(next_random(state) >> 11) * 0x1p-53; }

// Three deviates of mean 0 and variance 1 from one draw of the generator, each uniform over 21
// bits. The gust filter adds up the noise of its whole correlation time, 33 steps and more, so
// the gust is as good as normal whatever the noise of one step.
struct Noise {
    double n[3];
};

Noise noise(std::uint64_t& state) {
    const std::uint64_t r = next_random(state);
    constexpr std::uint64_t mask = (std::uint64_t{1} << 21) - 1;
    // (u + 1/2) / 2^21 - 1/2 is uniform on (-1/2, 1/2), of variance 1/12.
    auto deviate = [](std::uint64_t u) { return ((static_cast<double>(u) + 0.5) * 0x1p-21 - 0.5) * sqrt_twelve; };
    return Noise{{deviate(r & mask), deviate((r >> 21) & mask), deviate((r >> 42) & mask)}};
}

// Within [0, 1]; not-a-number counts as 0.
double unit_share(double value) {
    if (!(value > 0.0)) {
        return 0.0;
    }
    return value < 1.0 ? value : 1.0;
}

struct Direction {
    double x;
    double y;
};

// The unit vector a wind from the bearing blows toward. The bearing is brought into [0, 360) and
// its quadrant taken off exactly, so that the four points of the compass give exact components.
Direction toward(double from_degrees) {
    double bearing = std::fmod(from_degrees, 360.0);
    if (bearing < 0.0) {
        bearing += 360.0;
    }
    int quadrant = 0;
    double base = 0.0;
    if (bearing >= 270.0) {
        quadrant = 3;
        base = 270.0;
    } else if (bearing >= 180.0) {
        quadrant = 2;
        base = 180.0;
    } else if (bearing >= 90.0) {
        quadrant = 1;
        base = 90.0;
    }
    const double angle = (bearing - base) * (std::numbers::pi / 180.0);
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    // Where the wind comes from, (sin bearing, cos bearing); it blows the other way.
    switch (quadrant) {
        case 1: return Direction{-c, s};
        case 2: return Direction{s, c};
        case 3: return Direction{c, -s};
        default: return Direction{-s, -c};
    }
}

Direction toward_of(const AirSettings& settings, const AirState& state) {
    if (state.started != 0 && state.toward_from == settings.wind_from) {
        return Direction{state.toward_x, state.toward_y};
    }
    return toward(settings.wind_from);
}

void remember_toward(const AirSettings& settings, AirState& state) {
    if (state.toward_from == settings.wind_from && state.started != 0) {
        return;
    }
    const Direction d = toward(settings.wind_from);
    state.toward_x = d.x;
    state.toward_y = d.y;
    state.toward_from = settings.wind_from;
}

std::int32_t thermal_count_of(const AirSettings& settings) {
    if (settings.thermals < 0) {
        return 0;
    }
    return settings.thermals < max_thermals ? settings.thermals : max_thermals;
}

// A new thermal somewhere over the field, of the settings' size and strength give or take.
void place_thermal(const AirSettings& settings, std::uint64_t& random, ThermalColumn& t) {
    t.x = (2.0 * uniform(random) - 1.0) * birth_half_width;
    t.y = (2.0 * uniform(random) - 1.0) * birth_half_width;
    t.radius = settings.thermal_size * (least_radius_share + (most_radius_share - least_radius_share) * uniform(random));
    const double core = settings.thermal_strength / altitude_text_per_unit * seconds_per_step;
    t.strength = core * (least_strength_share + (1.0 - least_strength_share) * uniform(random));
    t.life = least_life_steps + (most_life_steps - least_life_steps) * uniform(random);
    t.age = 0.0;
}

// The share of its strength a thermal has at its age: it grows, stands and dies away.
double life_share(const ThermalColumn& t) {
    const double grown = t.age * per_fade_steps;
    const double left = (t.life - t.age) * per_fade_steps;
    const double share = grown < left ? grown : left;
    return unit_share(share);
}

// The share of the air's vertical motion at a height: none on the ground, all of it higher up.
double ground_share(double z) { return unit_share((z - ground_contact_level) * per_ground_fade_height); }

double ceiling_share(double z) {
    const double height = z - ground_contact_level;
    if (height <= thermal_top) {
        return 1.0;
    }
    return unit_share(1.0 - (height - thermal_top) * per_ceiling_fade);
}

// The thermals' climb (or sink) at a point, units per step. Within the core radius R the air
// rises as (1 - q)(1 - q / 4)^2 of the core's climb, q = (r / R)^2; from R out to 2 R it sinks, at
// most a quarter of the core's climb, and what rises in the core sinks in the ring.
double thermal_climb(const AirState& state, double x, double y) {
    double climb = 0.0;
    const std::int32_t count = state.thermal_count < max_thermals ? state.thermal_count : max_thermals;
    for (std::int32_t i = 0; i < count; ++i) {
        const ThermalColumn& t = state.thermals[i];
        // Most thermals stand far from the model: a look along x alone passes them by.
        const double dx = x - t.x;
        if (!(std::fabs(dx) < 2.0 * t.radius)) {
            continue;
        }
        const double dy = y - t.y;
        const double r2 = dx * dx + dy * dy;
        const double core2 = t.radius * t.radius;
        if (!(r2 < 4.0 * core2)) {
            continue;
        }
        const double q = r2 / core2;
        const double outer = 1.0 - 0.25 * q;
        climb += t.strength * life_share(t) * ((1.0 - q) * (outer * outer));
    }
    return climb;
}

struct Flow {
    double x;
    double y;
};

// The steady wind and the gust along it and across it, over the ground.
Flow flow_of(const AirSettings& settings, const AirState& state, Direction d) {
    const double along = settings.wind_speed / speed_text_per_unit + state.gust[0];
    const double across = state.gust[1];
    // To the right of the direction (x, y), looking along it, lies (y, -x).
    return Flow{along * d.x + across * d.y, along * d.y - across * d.x};
}

}  // namespace

Vector3 steady_wind(const AirSettings& settings) {
    const double speed = settings.wind_speed / speed_text_per_unit;
    const Direction d = toward(settings.wind_from);
    return Vector3{static_cast<float>(speed * d.x), static_cast<float>(speed * d.y), 0.0f};
}

Vector3 air_velocity_at(const AirSettings& settings, const AirState& state, double x, double y, double z) {
    const Flow flow = flow_of(settings, state, toward_of(settings, state));
    double up = 0.0;
    if (state.started != 0) {
        const double ground = ground_share(z);
        up = ground * state.gust[2];
        if (state.thermal_count > 0 && ground > 0.0) {
            up += ground * ceiling_share(z) * thermal_climb(state, x, y);
        }
    }
    return Vector3{static_cast<float>(flow.x), static_cast<float>(flow.y), static_cast<float>(up)};
}

void start_air(const AirSettings& settings, AirState& state) {
    state = AirState{};
    state.random = static_cast<std::uint32_t>(settings.air_seed);
    remember_toward(settings, state);
    state.started = 1;
    state.thermal_count = thermal_count_of(settings);
    // The first thermals are met at every age, so that they do not all die away together.
    for (std::int32_t i = 0; i < state.thermal_count; ++i) {
        ThermalColumn& t = state.thermals[i];
        place_thermal(settings, state.random, t);
        t.age = t.life * uniform(state.random);
    }
}

void advance_air(const AirSettings& settings, AirState& state) {
    if (air_is_still(settings)) {
        return;
    }
    if (state.started == 0) {
        start_air(settings, state);
    }
    remember_toward(settings, state);

    // g' = a g + sigma sqrt(1 - a^2) n keeps the gust's standard deviation at sigma, with a
    // correlation time of 1 / (1 - a) steps.
    const double turbulence = unit_share(settings.turbulence);
    if (!(state.gust_turbulence == settings.turbulence) || state.gust_keep == 0.0) {
        const double correlation_steps =
            (calm_correlation_seconds + (rough_correlation_seconds - calm_correlation_seconds) * turbulence) /
            seconds_per_step;
        state.gust_keep = 1.0 - 1.0 / correlation_steps;
        state.gust_mix = std::sqrt((2.0 - 1.0 / correlation_steps) / correlation_steps);
        state.gust_turbulence = settings.turbulence;
    }
    const double sigma = std::fabs(settings.gusts) / speed_text_per_unit;
    const double shares[3] = {1.0, calm_across_share + (rough_across_share - calm_across_share) * turbulence,
                              rough_upward_share * turbulence};
    const Noise n = noise(state.random);
    for (int i = 0; i < 3; ++i) {
        state.gust[i] = state.gust_keep * state.gust[i] + state.gust_mix * (sigma * shares[i]) * n.n[i];
    }

    // The thermals drift with the steady wind, not with its gusts.
    const double speed = settings.wind_speed / speed_text_per_unit;
    const double drift_x = speed * state.toward_x;
    const double drift_y = speed * state.toward_y;
    const std::int32_t count = state.thermal_count < max_thermals ? state.thermal_count : max_thermals;
    for (std::int32_t i = 0; i < count; ++i) {
        ThermalColumn& t = state.thermals[i];
        t.x += drift_x;
        t.y += drift_y;
        t.age += 1.0;
    }
    // One thermal a step is looked at, in turn, and replaced once it has lived its life or drifted
    // off the field: at most as many steps late as there are thermals, by when it has died away.
    if (count > 0) {
        state.thermal_checked = state.thermal_checked + 1 < count ? state.thermal_checked + 1 : 0;
        ThermalColumn& t = state.thermals[state.thermal_checked];
        if (!(t.age < t.life) || !(std::fabs(t.x) <= drift_half_width) || !(std::fabs(t.y) <= drift_half_width)) {
            place_thermal(settings, state.random, t);
        }
    }
}

}  // namespace avilo
