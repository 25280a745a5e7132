/*
 * Checks that the guards for environment variables and the file size limit undo their changes when
 * a fatal assertion returns early. A helper takes both guards and fails on purpose; the test
 * records the state before it and compares afterwards.
 */
#include "test_support/scoped_process_state.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace avilo::testing {
namespace {

// The guards are left by a failed ASSERT, as a test that fails leaves them; what they changed
// is back afterwards.
void set_and_fail() {
    const ScopedVariables variables{{{"AVILO_GUARD_SET", "inside"}, {"AVILO_GUARD_UNSET", "inside"}}};
    const ScopedFileSizeLimit limit(1);
    ASSERT_TRUE(limit.in_force());
    // The guard has set this variable to "inside", so the comparison must fail and return while
    // both guards are alive.
    ASSERT_STREQ(std::getenv("AVILO_GUARD_UNSET"), "elsewhere") << "the failure under test";
}

TEST(ScopedProcessStateTest, AFailedAssertLeavesTheVariablesTheLimitAndTheSignalAsTheyWere) {
    ::setenv("AVILO_GUARD_SET", "before", 1);
    ::unsetenv("AVILO_GUARD_UNSET");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    ::signal(SIGXFSZ, SIG_DFL);

    // Passes only if the failure carries this text, so a limit that could not be set is not
    // mistaken for it.
    EXPECT_FATAL_FAILURE(set_and_fail(), "the failure under test");

    EXPECT_STREQ(std::getenv("AVILO_GUARD_SET"), "before");
    EXPECT_EQ(std::getenv("AVILO_GUARD_UNSET"), nullptr) << "unset, not set to an empty text";
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_cur);
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    struct sigaction handling {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &handling), 0);
    EXPECT_EQ(handling.sa_handler, SIG_DFL);
    ::unsetenv("AVILO_GUARD_SET");
}

}  // namespace
}  // namespace avilo::testing
