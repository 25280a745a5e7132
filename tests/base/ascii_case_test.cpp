/*
 * Checks the ASCII case helpers against results worked out from byte codes. Single characters go
 * through all 256 byte values, and whole texts through a table that compares each pair in both
 * orders. The two cases of a letter are 32 apart, and bytes that are not ASCII letters must come
 * back unchanged.
 */
#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace avilo {
namespace {

TEST(AsciiCaseTest, OnlyTheLettersAToZChangeCase) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char c = static_cast<char>(code);
        const bool lower_letter = code >= 'a' && code <= 'z';
        const bool upper_letter = code >= 'A' && code <= 'Z';
        EXPECT_EQ(ascii_upper(c), lower_letter ? static_cast<char>(code - 32) : c);
        EXPECT_EQ(ascii_lower(c), upper_letter ? static_cast<char>(code + 32) : c);
    }
}

TEST(AsciiCaseTest, TextsAreTheSameWhenOnlyLettersDifferInCase) {
    struct Case {
        const char* name;
        std::string_view a;
        std::string_view b;
        bool same;
    };
    // '[' and '{', '@' and '`', and the two Latin-1 bytes are also 32 apart, so a comparison that
    // merely ignored that bit would wrongly match them.
    const Case cases[] = {
        {"equal", "CLOUDY", "CLOUDY", true},
        {"folded letters", "Cloudy", "cLOUDY", true},
        {"both empty", "", "", true},
        {"a letter differs", "CLOUDY", "CLOUDZ", false},
        {"one is longer", "NO", "NO ", false},
        {"a prefix", "NO", "N", false},
        {"'[' is not '{'", "[", "{", false},
        {"'@' is not '`'", "@", "`", false},
        {"no Latin-1 folding", "\xe4", "\xc4", false},
        {"a NUL byte counts", std::string_view("A\0B", 3), std::string_view("a\0b", 3), true},
        {"digits stay", "1", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(same_ignoring_ascii_case(c.a, c.b), c.same);
        EXPECT_EQ(same_ignoring_ascii_case(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace avilo
