/*
 * Checks the client size chosen for a given screen and chrome height against a table of expected
 * sizes, including the 800 x 437 fallback.
 */
#include "window/opening_size.h"

#include <gtest/gtest.h>

namespace avilo {
namespace {

TEST(OpeningSizeTest, TheLargestShapeThatFitsFourFifthsOfTheScreenElseTheFormerSize) {
    struct Case {
        const char* name;
        int available_width;
        int available_height;
        // Counts inside the four fifths: 1200 * 4/5 - 200 leaves 760 rows for the client.
        int chrome_height;
        int width;
        int height;
    };
    // Apart from the fallback, the expected sizes are whole multiples of 64 x 35. For 1280 x 720,
    // 576 - 50 = 526 rows hold 15 steps and 1024 columns hold 16, so 15 gives 960 x 525.
    const Case cases[] = {
        {"unknown screen", 0, 0, 50, 800, 437},
        {"a negative side", -1920, 1200, 50, 800, 437},
        {"the offscreen platform's own 800 x 600", 800, 600, 50, 800, 437},
        {"1024 x 768: nothing wider than 800 fits", 1024, 768, 50, 800, 437},
        {"1280 x 720: height-bound", 1280, 720, 50, 960, 525},
        {"1920 x 1200: width-bound", 1920, 1200, 50, 1536, 840},
        {"1920 x 1200 with tall bars: height-bound", 1920, 1200, 200, 1344, 735},
        {"1920 x 1080 less a panel", 1920, 1053, 50, 1408, 770},
        {"3840 x 2160", 3840, 2160, 50, 3008, 1645},
        {"a tall portrait screen", 1200, 1920, 50, 960, 525},
        {"chrome taller than the screen", 1920, 1200, 5000, 800, 437},
        {"a negative chrome counts as none", 1920, 1200, -50, 1536, 840},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const ClientSize size = opening_client_size(c.available_width, c.available_height, c.chrome_height);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

}  // namespace
}  // namespace avilo
