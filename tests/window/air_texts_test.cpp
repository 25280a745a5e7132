#include "window/air_texts.h"

#include <gtest/gtest.h>

#include <optional>

namespace avilo {
namespace {

// A field's text gives a finite number written in full, and every number shown reads back as
// itself.
TEST(AirTextsTest, NumbersReadBackAsShown) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"5", 5.0},       {" 2.5\t", 2.5},     {"+3", 3.0},         {"-0.125", -0.125}, {"1e-3", 0.001},
        {"", std::nullopt}, {"5 m/s", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"+-1", std::nullopt}, {"1e400", std::nullopt}, {"5,5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(number_from_text(c.text), c.value);
    }
    for (const double value : {0.1, 1.0 / 3.0, 270.0, 1e-300, -0.0, 123456789.125}) {
        EXPECT_EQ(number_from_text(number_text(value)), value) << number_text(value);
    }
}

}  // namespace
}  // namespace avilo
