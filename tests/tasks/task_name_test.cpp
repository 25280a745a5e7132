/*
 * Checks the conversion between tasks and their names in both directions; the match is exact, so
 * another case, an underscore for the hyphen or a trailing space yields no task.
 */
#include "tasks/task_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace avilo {
namespace {

TEST(TaskNameTest, NamesEachTaskAndRefusesOthers) {
    EXPECT_EQ(task_name(Task::free), "free");
    EXPECT_EQ(task_name(Task::spot_landing), "spot-landing");
    EXPECT_EQ(task_from_name("free"), Task::free);
    EXPECT_EQ(task_from_name("spot-landing"), Task::spot_landing);
    for (const char* name : {"", "Free", "spot_landing", "touch-and-go", "spot-landing "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(task_from_name(name), std::nullopt);
    }
    EXPECT_EQ(task_names(), "free, spot-landing");
}

}  // namespace
}  // namespace avilo
