/*
 * Maps tasks to their names and back; task_name holds the only spelling, and both the lookup and
 * the list go through it.
 */
#include "tasks/task_name.h"

#include <array>

namespace avilo {
namespace {

// A task left out here would still have a name, but could be neither found by it nor listed.
constexpr std::array<Task, 2> every_task = {Task::free, Task::spot_landing};

}  // namespace

std::string_view task_name(Task task) {
    switch (task) {
    case Task::free:
        return "free";
    case Task::spot_landing:
        return "spot-landing";
    }
    return "free";
}

std::optional<Task> task_from_name(std::string_view name) {
    // The match is exact, including case.
    for (Task task : every_task) {
        if (task_name(task) == name) {
            return task;
        }
    }
    return std::nullopt;
}

std::string task_names() {
    std::string names;
    for (Task task : every_task) {
        if (!names.empty()) {
            names += ", ";
        }
        names += task_name(task);
    }
    return names;
}

}  // namespace avilo
