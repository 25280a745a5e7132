#include "platform/sdl/joystick_device.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

namespace avilo::platform {
namespace {

// An opened device: its joystick, and its game controller when it is read through SDL's mapping.
struct OpenDevice {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

// What makes a device the same one when it comes back: its GUID, how it is read and how many
// axes and buttons it has (SDL gives devices that differ in these alone the same GUID).
struct DeviceKey {
    SDL_JoystickGUID guid{};
    bool gamepad = false;
    int axes = 0;
    int buttons = 0;
};

bool same_key(const DeviceKey& a, const DeviceKey& b) {
    return std::memcmp(&a.guid, &b.guid, sizeof a.guid) == 0 && a.gamepad == b.gamepad && a.axes == b.axes &&
           a.buttons == b.buttons;
}

// A joystick's counts of axes and buttons, found by opening it once, for the device list.
struct DeviceCounts {
    SDL_JoystickID instance;
    int axes;
    int buttons;
};

// Every SdlJoystick shares SDL's one joystick subsystem and the one device in use. The mutex
// guards the fields below and is always taken before SDL's joystick lock.
std::mutex joystick_mutex;
int subsystem_users = 0;             // SdlJoystick instances alive
bool subsystem_started = false;      // SDL_InitSubSystem succeeded for the first of them
OpenDevice in_use;                   // the device the tick reads, or none
ControllerProfile in_use_profile;    // its profile
JoystickDeviceId in_use_id = 0;      // its number in the joystick records
DeviceKey last_key;                  // the device opened last, in use or gone since
bool has_last_key = false;           // false also after the controls change
JoystickDeviceId serial = 0;         // the number of the latest device or profile
int devices_at_choice = -1;          // SDL's number of devices when the device in use was chosen
ControlsFile controls_in_force;
OpenDevice viewed;                   // a device that the set-up dialog reads, not the one in use
std::vector<DeviceCounts> known_counts;  // the device list's counts, by instance
SDL_Joystick* virtual_handle = nullptr;  // the virtual joystick's own handle, for setting values
SDL_JoystickID virtual_instance = -1;    // the virtual joystick's instance, for detaching it

void close_device(OpenDevice& device) {
    if (device.controller != nullptr) {
        SDL_GameControllerClose(device.controller);
    } else if (device.joystick != nullptr) {
        SDL_JoystickClose(device.joystick);
    }
    device = OpenDevice{};
}

OpenDevice open_device(int index) {
    OpenDevice device;
    if (SDL_IsGameController(index) == SDL_TRUE) {
        device.controller = SDL_GameControllerOpen(index);
        device.joystick = device.controller != nullptr ? SDL_GameControllerGetJoystick(device.controller) : nullptr;
        if (device.joystick == nullptr && device.controller != nullptr) {
            SDL_GameControllerClose(device.controller);
            device.controller = nullptr;
        }
    } else {
        device.joystick = SDL_JoystickOpen(index);
    }
    if (device.joystick != nullptr) {
        device.instance = SDL_JoystickInstanceID(device.joystick);
    }
    return device;
}

bool is_attached(const OpenDevice& device) {
    return device.joystick != nullptr && SDL_JoystickGetAttached(device.joystick) == SDL_TRUE;
}

int held_in(int count, int most) { return count < 0 ? 0 : (count > most ? most : count); }

// How many axes and buttons the profile can name: a game controller's are its mapping's.
int axis_count(const OpenDevice& device) {
    return held_in(device.controller != nullptr ? SDL_CONTROLLER_AXIS_MAX : SDL_JoystickNumAxes(device.joystick),
                   max_controller_axes);
}

int button_count(const OpenDevice& device) {
    return held_in(device.controller != nullptr ? SDL_CONTROLLER_BUTTON_MAX : SDL_JoystickNumButtons(device.joystick),
                   max_controller_buttons);
}

void read_inputs(const OpenDevice& device, ControllerInputs& inputs) {
    inputs.axis_count = axis_count(device);
    inputs.button_count = button_count(device);
    for (int a = 0; a < inputs.axis_count; ++a) {
        inputs.axes[a] = device.controller != nullptr
                             ? SDL_GameControllerGetAxis(device.controller, static_cast<SDL_GameControllerAxis>(a))
                             : SDL_JoystickGetAxis(device.joystick, a);
    }
    for (int b = 0; b < inputs.button_count; ++b) {
        inputs.buttons[b] =
            (device.controller != nullptr
                 ? SDL_GameControllerGetButton(device.controller, static_cast<SDL_GameControllerButton>(b))
                 : SDL_JoystickGetButton(device.joystick, b)) != 0;
    }
}

struct GuidText {
    char text[33];
};

GuidText guid_text(SDL_JoystickGUID guid) {
    GuidText result{};
    SDL_JoystickGetGUIDString(guid, result.text, sizeof result.text);
    return result;
}

// The device to use, by the rules of the class's comment; -1 when none is plugged in.
int chosen_device_index(int count) {
    if (count < 1) {
        return -1;
    }
    const ControlsFile& controls = controls_in_force;
    if (!controls.device.empty()) {
        for (int index = 0; index < count; ++index) {
            if (SDL_strcasecmp(controls.device.c_str(), guid_text(SDL_JoystickGetDeviceGUID(index)).text) == 0) {
                return index;
            }
        }
    }
    for (int index = 0; index < count; ++index) {
        if (find_device_section(controls, guid_text(SDL_JoystickGetDeviceGUID(index)).text) != nullptr) {
            return index;
        }
    }
    return 0;
}

// Opens the device at index as the one in use, with its profile and its number: the number
// stays when the device that was opened last comes back, and is new for any other.
void use_device(int index) {
    close_device(in_use);
    in_use = open_device(index);
    if (in_use.joystick == nullptr) {
        return;
    }
    const SDL_JoystickGUID guid = SDL_JoystickGetGUID(in_use.joystick);
    const DeviceKey key{guid, in_use.controller != nullptr, SDL_JoystickNumAxes(in_use.joystick),
                        SDL_JoystickNumButtons(in_use.joystick)};
    if (!has_last_key || !same_key(key, last_key)) {
        ++serial;
        if (serial == 0) {
            serial = 1;  // 0 stands for no device
        }
    }
    last_key = key;
    has_last_key = true;
    in_use_id = serial;
    in_use_profile = profile_for_device(controls_in_force, guid_text(guid).text, key.gamepad);
    // A freshly opened device reports its values only after the next update.
    SDL_JoystickUpdate();
}

// Brings the device state up to date and makes sure the chosen device is open, choosing again
// when the device in use has gone or the number of devices has changed. Called with both locks
// held; false when none is plugged in.
bool open_current_device() {
    SDL_JoystickUpdate();
    if (in_use.joystick != nullptr && !is_attached(in_use)) {
        close_device(in_use);
    }
    const int count = SDL_NumJoysticks();
    if (in_use.joystick == nullptr || count != devices_at_choice) {
        devices_at_choice = count;
        const int index = chosen_device_index(count);
        if (index >= 0 && (in_use.joystick == nullptr || SDL_JoystickGetDeviceInstanceID(index) != in_use.instance)) {
            use_device(index);
        }
    }
    return is_attached(in_use);
}

int index_of_instance(SDL_JoystickID instance) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            return index;
        }
    }
    return -1;
}

ControllerInfo describe_device(int index) {
    ControllerInfo info;
    info.instance = SDL_JoystickGetDeviceInstanceID(index);
    info.guid = guid_text(SDL_JoystickGetDeviceGUID(index)).text;
    info.gamepad = SDL_IsGameController(index) == SDL_TRUE;
    const char* name = info.gamepad ? SDL_GameControllerNameForIndex(index) : SDL_JoystickNameForIndex(index);
    info.name = name != nullptr ? name : "";
    if (info.gamepad) {
        info.axes = SDL_CONTROLLER_AXIS_MAX;
        info.buttons = held_in(SDL_CONTROLLER_BUTTON_MAX, max_controller_buttons);
        for (int a = 0; a < info.axes; ++a) {
            const char* text = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
            info.axis_names.emplace_back(text != nullptr ? text : "");
        }
        for (int b = 0; b < info.buttons; ++b) {
            const char* text = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
            info.button_names.emplace_back(text != nullptr ? text : "");
        }
        // SDL tells which buttons the mapping binds only of an opened controller; opening one
        // that is open already only counts it once more.
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
            for (int b = 0; b < info.buttons; ++b) {
                info.button_present.push_back(
                    SDL_GameControllerHasButton(controller, static_cast<SDL_GameControllerButton>(b)) == SDL_TRUE);
            }
            SDL_GameControllerClose(controller);
        }
        return info;
    }
    for (const DeviceCounts& known : known_counts) {
        if (known.instance == info.instance) {
            info.axes = known.axes;
            info.buttons = known.buttons;
            return info;
        }
    }
    // SDL tells the counts of an opened device only; opening one that is open already only
    // counts it once more.
    if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
        info.axes = held_in(SDL_JoystickNumAxes(joystick), max_controller_axes);
        info.buttons = held_in(SDL_JoystickNumButtons(joystick), max_controller_buttons);
        SDL_JoystickClose(joystick);
        known_counts.push_back(DeviceCounts{info.instance, info.axes, info.buttons});
    }
    return info;
}

void close_virtual_handle() {
    if (virtual_handle != nullptr) {
        SDL_JoystickClose(virtual_handle);
        virtual_handle = nullptr;
    }
    virtual_instance = -1;
}

// Attaches with the given call and opens the new device's own handle for setting its values.
template <typename Attach>
bool attach_virtual(Attach attach) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started || virtual_handle != nullptr) {
        return false;
    }
    SDL_LockJoysticks();
    const int index = attach();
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

// Holds SDL's joystick lock for the scope, inside the class's own mutex.
class SdlLock {
public:
    SdlLock() { SDL_LockJoysticks(); }
    ~SdlLock() { SDL_UnlockJoysticks(); }
    SdlLock(const SdlLock&) = delete;
    SdlLock& operator=(const SdlLock&) = delete;
};

}  // namespace

SdlJoystick::SdlJoystick() {
    std::lock_guard lock(joystick_mutex);
    if (subsystem_users++ == 0) {
        // SDL starts its event subsystem with the joystick one; without this hint it would take
        // over SIGINT and SIGTERM from the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        subsystem_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (subsystem_started) {
            // Nobody reads SDL's event queue; the device is polled instead. Events the start
            // posted, such as devices found, are dropped as well.
            SDL_JoystickEventState(SDL_IGNORE);
            SDL_GameControllerEventState(SDL_IGNORE);
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
}

SdlJoystick::~SdlJoystick() {
    std::lock_guard lock(joystick_mutex);
    if (--subsystem_users == 0 && subsystem_started) {
        {
            const SdlLock sdl;
            close_virtual_handle();
            close_device(viewed);
            close_device(in_use);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        subsystem_started = false;
        // The controls go with the subsystem; the device numbers never start again, so that a
        // calibration made before cannot be taken for one of a later device.
        controls_in_force = ControlsFile{};
        has_last_key = false;
        devices_at_choice = -1;
        known_counts.clear();
    }
}

void SdlJoystick::get_caps(JoystickCaps& caps) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return;
    }
    const SdlLock sdl;
    if (open_current_device()) {
        caps = profile_caps(in_use_profile, axis_count(in_use), in_use_id);
    }
}

int SdlJoystick::get_position(JoystickPosition& position) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return 1;
    }
    const SdlLock sdl;
    if (!open_current_device()) {
        return 1;
    }
    ControllerInputs inputs;
    read_inputs(in_use, inputs);
    position = profile_position(in_use_profile, inputs, in_use_id);
    return 0;
}

std::vector<ControllerInfo> SdlJoystick::list_controllers() {
    std::lock_guard lock(joystick_mutex);
    std::vector<ControllerInfo> devices;
    if (!subsystem_started) {
        return devices;
    }
    const SdlLock sdl;
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        devices.push_back(describe_device(index));
    }
    // Counts of devices that have gone are forgotten; instances are never used again.
    std::erase_if(known_counts, [&](const DeviceCounts& known) { return index_of_instance(known.instance) < 0; });
    return devices;
}

std::int32_t SdlJoystick::controller_in_use() {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return -1;
    }
    const SdlLock sdl;
    return open_current_device() ? in_use.instance : -1;
}

bool SdlJoystick::read_controller(std::int32_t instance, ControllerInputs& inputs) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return false;
    }
    const SdlLock sdl;
    SDL_JoystickUpdate();
    if (is_attached(in_use) && in_use.instance == instance) {
        read_inputs(in_use, inputs);
        return true;
    }
    if (viewed.joystick == nullptr || viewed.instance != instance || !is_attached(viewed)) {
        close_device(viewed);
        const int index = index_of_instance(instance);
        if (index < 0) {
            return false;
        }
        viewed = open_device(index);
        SDL_JoystickUpdate();
        if (!is_attached(viewed)) {
            return false;
        }
    }
    read_inputs(viewed, inputs);
    return true;
}

ControlsFile SdlJoystick::controls() {
    std::lock_guard lock(joystick_mutex);
    return controls_in_force;
}

void SdlJoystick::set_controls(const ControlsFile& controls) {
    std::lock_guard lock(joystick_mutex);
    controls_in_force = controls;
    // The device is chosen and opened again at the next read, under a new number.
    has_last_key = false;
    devices_at_choice = -1;
    if (subsystem_started) {
        const SdlLock sdl;
        close_device(in_use);
    }
}

void SdlJoystick::set_plane(const std::string& /*plane_file_name*/) {}

void SdlJoystick::arm_throttle_safety() {}

ControllerStatus SdlJoystick::controller_status() { return ControllerStatus{}; }

bool attach_virtual_joystick(int axes, int buttons) {
    return attach_virtual([&] { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, buttons, 0); });
}

bool attach_virtual_joystick(const VirtualJoystickDesc& desc) {
    return attach_virtual([&] {
        SDL_VirtualJoystickDesc sdl_desc{};
        sdl_desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        sdl_desc.type = desc.gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        sdl_desc.naxes = static_cast<Uint16>(desc.axes);
        sdl_desc.nbuttons = static_cast<Uint16>(desc.buttons);
        sdl_desc.name = desc.name;
        return SDL_JoystickAttachVirtualEx(&sdl_desc);
    });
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
    const SdlLock sdl;
    // Device indices shift as devices come and go, so the virtual one is found by its instance.
    const int index = index_of_instance(virtual_instance);
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    close_virtual_handle();
}

}  // namespace avilo::platform
