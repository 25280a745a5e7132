/*
 * Checks the scoring of a landing by its distance from a spot, along with the spot's derivation
 * from the launch and the rounding to tenths. A case joins lists of steps into one flight, feeds
 * them in order to a new SpotLandingScorer and compares the outcome and the two texts made from
 * its result. Order matters, since a touchdown counts only after the altitude was reached in the
 * same launch.
 */
#include "tasks/spot_landing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace avilo {
namespace {

// The defaults of the step helper repeat this x and y, so a step without a position is exactly on
// the spot; change them together. The offsets used below, such as 0.125 and 0.25, are exact in
// binary, so the half-way rounding cases are true halves.
constexpr Vector3 spot{4.5f, -4.0f, -1.8f};

// A step of a hand-made flight at (x, y) on the ground's level: airborne, crashed, the altitude
// text's number and the launches.
FigureStep at(std::int32_t airborne, std::int32_t crashed, std::int32_t altitude, float x = 4.5f, float y = -4.0f,
              std::uint32_t launches = 1) {
    // The height stays at the spot's even for airborne steps, so the climb shows only in the
    // altitude number and the distances come from x and y alone.
    return FigureStep{airborne, crashed, altitude, launches, Vector3{x, y, -1.8f}};
}

// Takes off from the spot and climbs to the altitude, before launches.
std::vector<FigureStep> climb(std::int32_t altitude, std::uint32_t launches = 1) {
    // Ends in the air, 24 units along from the spot, so a case must append its own touchdown or
    // crash. The steps appended need the same launches number, or the scorer takes them for a new
    // flight that never climbed.
    return {at(0, 0, 0, 4.5f, -4.0f, launches), at(1, 0, 10, 4.5f, 0.0f, launches),
            at(1, 0, altitude, 4.5f, 20.0f, launches)};
}

// Appends b's steps after a's, which makes the order of the operands the order of the flight in
// time.
std::vector<FigureStep> operator+(std::vector<FigureStep> a, const std::vector<FigureStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SpotLandingTest, ScoresTheLastTouchdownAfterTheAltitude) {
    using Outcome = SpotLandingResult::Outcome;
    struct Case {
        const char* name;
        std::vector<FigureStep> steps;
        Outcome outcome;
        const char* score;
        const char* reason;
    };
    // The score is 100 less 10 for each unit of distance, held at 0: (7.5, 0) is 3 across and 4
    // along, so 5 away and 50.0, while 12 away would be -20 and gives 0.0. The altitude needed is
    // 50 inclusive, as climb(50) scores and climb(49) does not. It stays reached through a bounce,
    // whose second hop only rises to 1. The distance is taken at the touchdown, so rolling on from
    // 1 to 2 units away keeps 90.0.
    const Case cases[] = {
        {"on the spot", climb(60) + std::vector{at(1, 0, 5), at(0, 0, 0)}, Outcome::landed, "100.0",
         "landed 0.0 from the spot"},
        {"5 units away: 3 across and 4 along", climb(60) + std::vector{at(1, 0, 5, 7.5f, 0.0f), at(0, 0, 0, 7.5f, 0.0f)},
         Outcome::landed, "50.0", "landed 5.0 from the spot"},
        {"beyond 10 units scores 0", climb(50) + std::vector{at(1, 0, 5, 4.5f, 8.0f), at(0, 0, 0, 4.5f, 8.0f)},
         Outcome::landed, "0.0", "landed 12.0 from the spot"},
        {"a bounce: the last touchdown counts",
         climb(60) + std::vector{at(1, 0, 5, 7.5f, 0.0f), at(0, 0, 0, 7.5f, 0.0f), at(1, 0, 1, 4.5f, -3.0f),
                                 at(0, 0, 0, 4.5f, -3.0f), at(0, 0, 0, 4.5f, -2.0f)},
         Outcome::landed, "90.0", "landed 1.0 from the spot"},
        {"a half tenth of the score rounds up: 0.125 away is 98.75",
         climb(60) + std::vector{at(1, 0, 5, 4.625f), at(0, 0, 0, 4.625f)}, Outcome::landed, "98.8",
         "landed 0.1 from the spot"},
        {"a half tenth of the distance rounds up: 0.25 away", climb(60) + std::vector{at(1, 0, 5, 4.75f), at(0, 0, 0, 4.75f)},
         Outcome::landed, "97.5", "landed 0.3 from the spot"},
        {"a crash after the altitude scores 0", climb(60) + std::vector{at(1, 0, 5), at(0, 1, 0)}, Outcome::crashed,
         "0.0", "crashed"},
        {"a crash after a landing scores 0",
         climb(60) + std::vector{at(1, 0, 5), at(0, 0, 0), at(1, 0, 3), at(1, 1, 2)}, Outcome::crashed, "0.0",
         "crashed"},
        {"a crash before the altitude does not", climb(40) + std::vector{at(0, 1, 0)}, Outcome::no_landing,
         "no landing", "no landing"},
        {"a touchdown below the altitude is none", climb(49) + std::vector{at(1, 0, 5), at(0, 0, 0)},
         Outcome::no_landing, "no landing", "no landing"},
        {"still in the air", climb(60), Outcome::no_landing, "no landing", "no landing"},
        {"no step", {}, Outcome::no_landing, "no landing", "no landing"},
        {"a restart begins afresh: the landing before it is gone",
         climb(60) + std::vector{at(1, 0, 5), at(0, 0, 0)} + climb(30, 2) +
             std::vector{at(1, 0, 5, 4.5f, -4.0f, 2), at(0, 0, 0, 4.5f, -4.0f, 2)},
         Outcome::no_landing, "no landing", "no landing"},
        {"a restart begins afresh: the crash before it is gone",
         climb(60) + std::vector{at(0, 1, 0)} + climb(60, 2) +
             std::vector{at(1, 0, 5, 4.5f, -3.0f, 2), at(0, 0, 0, 4.5f, -3.0f, 2)},
         Outcome::landed, "90.0", "landed 1.0 from the spot"},
        {"the first step after a restart in the air is no touchdown",
         climb(60) + std::vector{at(0, 0, 0, 4.5f, -4.0f, 2), at(0, 0, 0, 4.5f, -4.0f, 2)}, Outcome::no_landing,
         "no landing", "no landing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotLandingScorer scorer(spot);
        for (const FigureStep& step : c.steps) {
            scorer.count_step(step);
        }
        // A crash still has a numeric score of 0.0, whereas without a landing both texts read "no
        // landing"; a score of 0.0 alone does not tell a crash from a landing too far away.
        const SpotLandingResult result = scorer.result();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(spot_landing_score_text(result), c.score);
        EXPECT_EQ(spot_landing_reason_text(result), c.reason);
    }
}

TEST(SpotLandingTest, TheSpotIsOnTheGroundBelowTheLaunch) {
    struct Case {
        const char* name;
        Vector3 launch;
        Vector3 spot;
    };
    // The launch's x and y pass through and its height is replaced by the ground's: the glider
    // starts at -1.2, and its spot lies at -1.8.
    const Case cases[] = {
        {"a powered model on the runway", {4.5f, -4.0f, -1.8f}, {4.5f, -4.0f, -1.8f}},
        {"a glider in the air", {4.5f, 0.0f, -1.2f}, {4.5f, 0.0f, -1.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 got = spot_from_launch(c.launch);
        EXPECT_EQ(got.x, c.spot.x);
        EXPECT_EQ(got.y, c.spot.y);
        EXPECT_EQ(got.z, c.spot.z);
    }
}

TEST(SpotLandingTest, TenthsRoundHalvesUpAndNeverFallBelowZero) {
    struct Case {
        const char* name;
        double value;
        std::int32_t tenths;
    };
    // 0.25 is 2.5 tenths and goes up to 3; 0.249 is 2.49 and goes down to 2. Not-a-number gives 0
    // and huge values stop at 1000000000, which fits 32 bits; converting such doubles to an
    // integer directly would be undefined.
    const Case cases[] = {
        {"a half up", 0.25, 3},        {"below a half down", 0.249, 2}, {"zero", 0.0, 0},
        {"below zero", -3.0, 0},       {"not a number", std::nan(""), 0}, {"far", 1e300, 1000000000},
        {"a whole score", 100.0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_tenths(c.value), c.tenths);
    }
}

}  // namespace
}  // namespace avilo
