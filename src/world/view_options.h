#pragma once

namespace avilo {

// What the pilot chose to see beside the flight. It is no part of the flight: neither hashed
// nor recorded, and a replay shows it as the pilot has it. Changed under the tick lock.
struct ViewOptions {
    bool show_thermals = false;  // View > Show thermals: a ring and a column at each thermal
};

}  // namespace avilo
