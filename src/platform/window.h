#pragma once

namespace avilo::platform {

// What the logic asks of the main window itself.
class Window {
public:
    virtual ~Window() = default;
    virtual void minimize() = 0;
};

}  // namespace avilo::platform
