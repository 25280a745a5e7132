#include "base/is_blank.h"

#include <gtest/gtest.h>

#include <string_view>

namespace avilo {
namespace {

TEST(IsBlankTest, TheBlanksAreSpaceTabCarriageReturnVerticalTabAndFormFeed) {
    constexpr std::string_view blanks = " \t\r\v\f";
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char c = static_cast<char>(code);
        EXPECT_EQ(is_blank(c), blanks.find(c) != std::string_view::npos);
    }
    // A newline ends a line, and a no-break space is a byte of a word.
    EXPECT_FALSE(is_blank('\n'));
    EXPECT_FALSE(is_blank('\xa0'));
}

}  // namespace
}  // namespace avilo
