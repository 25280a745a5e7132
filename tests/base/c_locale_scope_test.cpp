/*
 * Puts a decimal-comma locale in force, for the process or for the thread alone, and checks that
 * numbers are written and read with a full stop while a CLocaleScope lives. After the scope, the
 * comma and the former thread locale must be back. Each case ends in the C locale, so the next
 * starts from the same state.
 */
#include "base/c_locale_scope.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace avilo {
namespace {

constexpr const char* comma_locale = "de_DE.UTF-8";

std::string written(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

double scanned(const char* text) {
    double value = 0.0;
    std::sscanf(text, "%lf", &value);
    return value;
}

TEST(CLocaleScopeTest, NumbersHaveAFullStopInsideAndTheLocaleIsBackAfter) {
    struct Case {
        const char* name;
        bool thread_locale;  // the decimal-comma locale is the thread's own, not the process's
        int depth;           // scopes inside one another
    };
    const Case cases[] = {
        {"the process's locale", false, 1},
        {"the thread's own locale", true, 1},
        {"a scope inside a scope", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locale_t own = static_cast<locale_t>(nullptr);
        if (c.thread_locale) {
            own = newlocale(LC_ALL_MASK, comma_locale, static_cast<locale_t>(nullptr));
            ASSERT_NE(own, static_cast<locale_t>(nullptr)) << comma_locale << " is not installed";
            uselocale(own);
        } else {
            ASSERT_NE(std::setlocale(LC_ALL, comma_locale), nullptr) << comma_locale << " is not installed";
        }
        // A null argument only asks for the current locale; in the process-wide case that is
        // LC_GLOBAL_LOCALE, as the thread has none of its own.
        const locale_t before = uselocale(static_cast<locale_t>(nullptr));
        ASSERT_EQ(written(1.5), "1,5");
        {
            const CLocaleScope outer;
            EXPECT_EQ(written(1.5), "1.5");
            EXPECT_EQ(scanned("0.25"), 0.25);
            // With a full stop as the decimal mark, scanning stops at the comma and leaves 1.0.
            EXPECT_EQ(scanned("1,5"), 1.0);
            if (c.depth > 1) {
                const CLocaleScope inner;
                EXPECT_EQ(written(2.5), "2.5");
            }
            // The end of the inner scope must bring back the outer scope's locale, not the comma.
            EXPECT_EQ(written(3.5), "3.5");
        }
        EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), before);
        EXPECT_EQ(written(1.5), "1,5");
        EXPECT_EQ(scanned("1,5"), 1.5);
        // The thread must leave its own locale before freelocale, since freeing one in use is
        // undefined.
        uselocale(LC_GLOBAL_LOCALE);
        std::setlocale(LC_ALL, "C");
        if (own != static_cast<locale_t>(nullptr)) {
            freelocale(own);
        }
    }
}

}  // namespace
}  // namespace avilo
