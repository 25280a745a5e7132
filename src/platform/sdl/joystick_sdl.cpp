#include "platform/sdl/joystick_sdl.h"

#include <SDL.h>

#include <mutex>

namespace avilo::platform {
namespace {

constexpr std::uint32_t axis_top = 65535;     // highest raw axis position
constexpr std::int32_t axis_offset = 32768;  // SDL's axis value plus this is the raw position

// Every SdlJoystick shares SDL's one joystick subsystem and the one opened device. The mutex
// guards the fields below and is always taken before SDL's joystick lock.
std::mutex joystick_mutex;
int subsystem_users = 0;             // SdlJoystick instances alive
bool subsystem_started = false;      // SDL_InitSubSystem succeeded for the first of them
SDL_Joystick* opened = nullptr;      // device index 0 as last opened, or none
SDL_Joystick* virtual_handle = nullptr;  // the virtual joystick's own handle, for setting values
SDL_JoystickID virtual_instance = -1;    // the virtual joystick's instance, for detaching it

// Brings the device state up to date and makes sure device index 0 is open, reopening it when
// the device that was open has gone. Called with both locks held; false when none is attached.
bool open_current_device() {
    SDL_JoystickUpdate();
    if (opened != nullptr && SDL_JoystickGetAttached(opened) == SDL_FALSE) {
        SDL_JoystickClose(opened);
        opened = nullptr;
    }
    if (opened == nullptr) {
        if (SDL_NumJoysticks() < 1) {
            return false;
        }
        opened = SDL_JoystickOpen(0);
        if (opened == nullptr) {
            return false;
        }
        // A freshly opened device reports its values only after the next update.
        SDL_JoystickUpdate();
    }
    return SDL_JoystickGetAttached(opened) == SDL_TRUE;
}

// An axis the device lacks reads the centre, 32768, as a stick left alone would.
std::uint32_t raw_axis(SDL_Joystick* joystick, int axis, int axis_count) {
    const int value = axis < axis_count ? SDL_JoystickGetAxis(joystick, axis) : 0;
    return static_cast<std::uint32_t>(value + axis_offset);
}

void close_virtual_handle() {
    if (virtual_handle != nullptr) {
        SDL_JoystickClose(virtual_handle);
        virtual_handle = nullptr;
    }
    virtual_instance = -1;
}

}  // namespace

SdlJoystick::SdlJoystick() {
    std::lock_guard lock(joystick_mutex);
    if (subsystem_users++ == 0) {
        // SDL starts its event subsystem with the joystick one; without this hint it would take
        // over SIGINT and SIGTERM from the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        subsystem_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (subsystem_started) {
            // Nobody reads SDL's event queue; the device is polled instead. Events the start
            // posted, such as devices found, are dropped as well.
            SDL_JoystickEventState(SDL_IGNORE);
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
}

SdlJoystick::~SdlJoystick() {
    std::lock_guard lock(joystick_mutex);
    if (--subsystem_users == 0 && subsystem_started) {
        SDL_LockJoysticks();
        close_virtual_handle();
        if (opened != nullptr) {
            SDL_JoystickClose(opened);
            opened = nullptr;
        }
        SDL_UnlockJoysticks();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        subsystem_started = false;
    }
}

void SdlJoystick::get_caps(JoystickCaps& caps) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return;
    }
    SDL_LockJoysticks();
    if (open_current_device()) {
        const int axes = SDL_JoystickNumAxes(opened);
        caps = JoystickCaps{0, axis_top, 0, axis_top, 0, axis_top, static_cast<std::uint32_t>(axes < 0 ? 0 : axes)};
    }
    SDL_UnlockJoysticks();
}

int SdlJoystick::get_position(JoystickPosition& position) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return 1;
    }
    SDL_LockJoysticks();
    int result = 1;
    if (open_current_device()) {
        const int axes = SDL_JoystickNumAxes(opened);
        const int buttons = SDL_JoystickNumButtons(opened);
        position.x = raw_axis(opened, 0, axes);
        position.y = raw_axis(opened, 1, axes);
        position.z = raw_axis(opened, 2, axes);
        position.buttons = 0;
        if (buttons > 0 && SDL_JoystickGetButton(opened, 0) != 0) {
            position.buttons |= joystick_button1;
        }
        if (buttons > 1 && SDL_JoystickGetButton(opened, 1) != 0) {
            position.buttons |= joystick_button2;
        }
        result = 0;
    }
    SDL_UnlockJoysticks();
    return result;
}

bool attach_virtual_joystick(int axes, int buttons) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started || virtual_handle != nullptr) {
        return false;
    }
    SDL_LockJoysticks();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, buttons, 0);
    if (index >= 0) {
        virtual_handle = SDL_JoystickOpen(index);
        if (virtual_handle != nullptr) {
            virtual_instance = SDL_JoystickInstanceID(virtual_handle);
        } else {
            SDL_JoystickDetachVirtual(index);
        }
    }
    SDL_UnlockJoysticks();
    return virtual_handle != nullptr;
}

void set_virtual_joystick_axis(int axis, std::int16_t value) {
    std::lock_guard lock(joystick_mutex);
    if (virtual_handle != nullptr) {
        SDL_JoystickSetVirtualAxis(virtual_handle, axis, value);
    }
}

void set_virtual_joystick_button(int button, bool held) {
    std::lock_guard lock(joystick_mutex);
    if (virtual_handle != nullptr) {
        SDL_JoystickSetVirtualButton(virtual_handle, button, held ? SDL_PRESSED : SDL_RELEASED);
    }
}

void detach_virtual_joystick() {
    std::lock_guard lock(joystick_mutex);
    if (virtual_handle == nullptr) {
        return;
    }
    SDL_LockJoysticks();
    // Device indices shift as devices come and go, so the virtual one is found by its instance.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == virtual_instance) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    close_virtual_handle();
    SDL_UnlockJoysticks();
}

}  // namespace avilo::platform
