#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/joystick_device.h"

namespace avilo::platform {

// SDL's virtual devices that a test plugs in by handle, each unplugged again when the test has
// done with it or at the end.
class VirtualDevices {
public:
    VirtualDevices() = default;
    VirtualDevices(const VirtualDevices&) = delete;
    VirtualDevices& operator=(const VirtualDevices&) = delete;
    ~VirtualDevices() { detach_all(); }

    int attach(const VirtualJoystickDesc& desc) {
        const int handle = attach_virtual_device(desc);
        EXPECT_GE(handle, 0) << SDL_GetError();
        handles_.push_back(handle);
        return handle;
    }

    void detach(int handle) {
        detach_virtual_device(handle);
        std::erase(handles_, handle);
    }

    void detach_all() {
        for (int handle : handles_) {
            detach_virtual_device(handle);
        }
        handles_.clear();
    }

private:
    std::vector<int> handles_;
};

}  // namespace avilo::platform
