#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avilo {

// What a flight is flown for. Free flight has no score; the others are scored from the flight.
enum class Task { free, spot_landing };

// The task's name as the tool's options and the recording's header spell it: "free", "spot-landing".
std::string_view task_name(Task task);

// The task of that name; none for a name that is no task's.
std::optional<Task> task_from_name(std::string_view name);

// Every task's name, in the order of the enum, between commas: "free, spot-landing".
std::string task_names();

}  // namespace avilo
