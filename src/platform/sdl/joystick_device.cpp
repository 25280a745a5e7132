#include "platform/sdl/joystick_device.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace avilo::platform {
namespace {

// An opened device: its joystick, and its game controller when it is read through SDL's mapping.
struct OpenDevice {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

// What makes a device the same one when it comes back: its GUID, how it is read, how many
// axes and buttons it has (SDL gives devices that differ in these alone the same GUID), its
// place among the devices of its GUID, and the profile it is read with.
struct DeviceKey {
    SDL_JoystickGUID guid{};
    bool gamepad = false;
    int axes = 0;
    int buttons = 0;
    std::int32_t twin_index = 1;
    ControllerProfile profile;
};

bool same_key(const DeviceKey& a, const DeviceKey& b) {
    return std::memcmp(&a.guid, &b.guid, sizeof a.guid) == 0 && a.gamepad == b.gamepad && a.axes == b.axes &&
           a.buttons == b.buttons && a.twin_index == b.twin_index && a.profile == b.profile;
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
JoystickCaps in_use_caps{};          // the capabilities it is read with
JoystickDeviceId in_use_id = 0;      // its number in the joystick records
DeviceKey last_key;                  // the device opened last, in use or gone since
bool has_last_key = false;           // false also after the controls change
bool last_holds_throttle = false;    // whether throttle safety holds the device opened last
JoystickDeviceId serial = 0;         // the number of the latest device or profile
int devices_at_choice = -1;          // SDL's number of devices when the device in use was chosen
bool first_choice_made = false;      // a device, or none, was chosen once since the start
ControlsFile controls_in_force;
std::string plane_in_force;          // the plane file that flies, for its sections
OpenDevice viewed;                   // a device that the set-up dialog reads, not the one in use
std::vector<DeviceCounts> known_counts;  // the device list's counts, by instance

// Throttle safety and the failsafe of the device in use.
bool throttle_armed = false;         // the throttle reads closed until the stick is closed once
bool watching_open = false;          // a device without a set-up: is its throttle open?
bool failsafe_on = false;            // the device in use went and its failsafe answers for it

// A virtual device attached by a test or a script: its handle for setting values and its
// instance for detaching it.
struct VirtualDevice {
    int handle;
    SDL_Joystick* joystick;
    SDL_JoystickID instance;
};
std::vector<VirtualDevice> virtual_devices;
int next_virtual_handle = 0;
int single_virtual = -1;  // the handle of the one device of the functions without a handle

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

// The device's place among those of its GUID in SDL's list, from 1.
std::int32_t twin_index_of(int index) {
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
    std::int32_t twin = 1;
    for (int earlier = 0; earlier < index; ++earlier) {
        const SDL_JoystickGUID other = SDL_JoystickGetDeviceGUID(earlier);
        if (std::memcmp(&guid, &other, sizeof guid) == 0) {
            ++twin;
        }
    }
    return twin;
}

// The device to use, by the rules of the class's comment; -1 when none is plugged in.
int chosen_device_index(int count) {
    if (count < 1) {
        return -1;
    }
    const ControlsFile& controls = controls_in_force;
    if (!controls.device.empty()) {
        for (int index = 0; index < count; ++index) {
            if (SDL_strcasecmp(controls.device.c_str(), guid_text(SDL_JoystickGetDeviceGUID(index)).text) == 0 &&
                twin_index_of(index) == controls.device_index) {
                return index;
            }
        }
    }
    for (int index = 0; index < count; ++index) {
        if (find_device_section(controls, guid_text(SDL_JoystickGetDeviceGUID(index)).text, twin_index_of(index),
                                plane_in_force) != nullptr) {
            return index;
        }
    }
    return 0;
}

std::uint32_t closed_throttle() { return in_use_caps.z_max; }

// Whether the caps' throttle is driven by an axis of the device.
bool has_throttle_axis() { return in_use_caps.num_axes > 2; }

// The throttle stick itself, without the shape of its reading: throttle safety asks whether the
// stick is closed, not whether a rate, expo or trim lets the reading reach its closed end.
struct BareThrottle {
    std::uint32_t z, low, high;  // the stick's raw position and its travel, high being closed
};

BareThrottle bare_throttle(const ControllerInputs& inputs, const JoystickPosition& shaped) {
    // A throttle without a shape is read bare already, as the tick reads most of them.
    if (has_neutral_shape(in_use_profile.throttle) && in_use_profile.throttle.low_rate == same_as_rate) {
        return BareThrottle{shaped.z, in_use_caps.z_min, in_use_caps.z_max};
    }
    ControllerProfile bare = in_use_profile;
    const AxisSource neutral{};
    bare.throttle.deadband = neutral.deadband;
    bare.throttle.expo = neutral.expo;
    bare.throttle.rate = neutral.rate;
    bare.throttle.trim = neutral.trim;
    bare.throttle.low_rate = neutral.low_rate;
    const JoystickCaps caps = profile_caps(bare, inputs.axis_count, in_use_id);
    return BareThrottle{profile_position(bare, inputs, in_use_id).z, caps.z_min, caps.z_max};
}

// The throttle stick read open, in whole percent of its travel rounded to the nearest: 0 at its
// closed end (the raw maximum, which the joystick layer reads as closed), 100 at its other end.
std::int32_t throttle_open_percent(const BareThrottle& stick) {
    if (stick.high <= stick.low) {
        return 0;
    }
    const std::uint32_t held = stick.z < stick.low ? stick.low : (stick.z > stick.high ? stick.high : stick.z);
    const std::uint64_t span = stick.high - stick.low;
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(stick.high - held) * 200u + span) / (2u * span));
}

// Closed: within 5 % of the travel from the closed end.
bool throttle_closed(const BareThrottle& stick) {
    if (stick.high <= stick.low) {
        return true;
    }
    const std::uint32_t held = stick.z < stick.low ? stick.low : (stick.z > stick.high ? stick.high : stick.z);
    return static_cast<std::uint64_t>(stick.high - held) * 20u <= static_cast<std::uint64_t>(stick.high - stick.low);
}

// The raw position of a stick at rest along one control: the middle of a centred travel, else
// the raw value the smallest distance past the middle of the travel, whose scaled reading the
// float scale cannot round below the middle.
std::uint32_t centred_raw(const AxisSource& source, std::uint32_t low, std::uint32_t high) {
    if (has_centre(source) || !has_neutral_shape(source)) {
        return centred_travel / 2;
    }
    if (high <= low) {
        return low;
    }
    return low + (high - low) / 2 + 1;
}

// What the failsafe answers: the throttle closed and the surfaces at their centred reading.
JoystickPosition failsafe_position() {
    return JoystickPosition{centred_raw(in_use_profile.aileron, in_use_caps.x_min, in_use_caps.x_max),
                            centred_raw(in_use_profile.elevator, in_use_caps.y_min, in_use_caps.y_max),
                            closed_throttle(), 0, in_use_id};
}

void next_serial() {
    ++serial;
    if (serial == 0) {
        serial = 1;  // 0 stands for no device
    }
}

// Opens the device at index as the one in use, with its profile and its number: the number
// stays when the device that was opened last comes back with the same profile, and is new for
// any other. Throttle safety holds a device with a set-up, and any device that comes after the
// first choice; one that comes back is held as it was when it first came, so that a plain
// joystick present at the start is never held.
void use_device(int index) {
    close_device(in_use);
    failsafe_on = false;
    throttle_armed = false;
    watching_open = false;
    const std::int32_t twin = twin_index_of(index);
    in_use = open_device(index);
    if (in_use.joystick == nullptr) {
        return;
    }
    const SDL_JoystickGUID guid = SDL_JoystickGetGUID(in_use.joystick);
    const GuidText text = guid_text(guid);
    const bool gamepad = in_use.controller != nullptr;
    const DeviceKey key{guid,
                        gamepad,
                        SDL_JoystickNumAxes(in_use.joystick),
                        SDL_JoystickNumButtons(in_use.joystick),
                        twin,
                        profile_for_device(controls_in_force, text.text, gamepad, twin, plane_in_force)};
    if (!has_last_key || !same_key(key, last_key)) {
        next_serial();
        last_holds_throttle =
            first_choice_made || has_set_up(controls_in_force, text.text, gamepad, twin, plane_in_force);
    }
    last_key = key;
    has_last_key = true;
    in_use_id = serial;
    in_use_profile = key.profile;
    in_use_caps = profile_caps(in_use_profile, axis_count(in_use), in_use_id);
    throttle_armed = last_holds_throttle && has_throttle_axis();
    watching_open = !last_holds_throttle && has_throttle_axis();
    // A freshly opened device reports its values only after the next update.
    SDL_JoystickUpdate();
}

// The device in use takes the profile that the controls in force and the plane give it: under a
// new number when it differs from the one it is read with, so that the joystick layer calibrates
// again, else as it was. Called with the class's mutex held.
void take_profile_of_device_in_use() {
    const ControllerProfile profile = profile_for_device(controls_in_force, guid_text(last_key.guid).text,
                                                         last_key.gamepad, last_key.twin_index, plane_in_force);
    if (profile == in_use_profile) {
        return;
    }
    next_serial();
    in_use_id = serial;
    in_use_profile = profile;
    last_key.profile = profile;
    in_use_caps = profile_caps(in_use_profile, axis_count(in_use), in_use_id);
}

// Brings the device state up to date and makes sure the chosen device is open, choosing again
// when the device in use has gone or the number of devices has changed. Called with both locks
// held; false when none is plugged in.
bool open_current_device() {
    SDL_JoystickUpdate();
    if (in_use.joystick != nullptr && !is_attached(in_use)) {
        close_device(in_use);
        throttle_armed = false;
        watching_open = false;
        failsafe_on = in_use_profile.failsafe;
    }
    const int count = SDL_NumJoysticks();
    if (in_use.joystick == nullptr || count != devices_at_choice) {
        devices_at_choice = count;
        const int index = chosen_device_index(count);
        if (index >= 0 && (in_use.joystick == nullptr || SDL_JoystickGetDeviceInstanceID(index) != in_use.instance)) {
            use_device(index);
        }
        first_choice_made = true;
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
    info.twin_index = twin_index_of(index);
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

void close_virtual_handles() {
    for (const VirtualDevice& device : virtual_devices) {
        SDL_JoystickClose(device.joystick);
    }
    virtual_devices.clear();
    single_virtual = -1;
}

VirtualDevice* find_virtual(int handle) {
    for (VirtualDevice& device : virtual_devices) {
        if (device.handle == handle) {
            return &device;
        }
    }
    return nullptr;
}

// Attaches with the given call and opens the new device's own handle for setting its values;
// the handle, or -1. Called with the class's mutex held.
template <typename Attach>
int attach_virtual(Attach attach) {
    if (!subsystem_started) {
        return -1;
    }
    SDL_LockJoysticks();
    int handle = -1;
    const int index = attach();
    if (index >= 0) {
        if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
            handle = next_virtual_handle++;
            virtual_devices.push_back(VirtualDevice{handle, joystick, SDL_JoystickInstanceID(joystick)});
        } else {
            SDL_JoystickDetachVirtual(index);
        }
    }
    SDL_UnlockJoysticks();
    return handle;
}

int attach_described(const VirtualJoystickDesc& desc) {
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

void set_axis_of(int handle, int axis, std::int16_t value) {
    if (const VirtualDevice* device = find_virtual(handle)) {
        SDL_JoystickSetVirtualAxis(device->joystick, axis, value);
    }
}

void set_button_of(int handle, int button, bool held) {
    if (const VirtualDevice* device = find_virtual(handle)) {
        SDL_JoystickSetVirtualButton(device->joystick, button, held ? SDL_PRESSED : SDL_RELEASED);
    }
}

void detach_handle(int handle) {
    const VirtualDevice* device = find_virtual(handle);
    if (device == nullptr) {
        return;
    }
    SDL_LockJoysticks();
    // Device indices shift as devices come and go, so the virtual one is found by its instance.
    const int index = index_of_instance(device->instance);
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    SDL_JoystickClose(device->joystick);
    SDL_UnlockJoysticks();
    std::erase_if(virtual_devices, [&](const VirtualDevice& d) { return d.handle == handle; });
    if (single_virtual == handle) {
        single_virtual = -1;
    }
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
            close_virtual_handles();
            close_device(viewed);
            close_device(in_use);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        subsystem_started = false;
        // The controls go with the subsystem; the device numbers never start again, so that a
        // calibration made before cannot be taken for one of a later device.
        controls_in_force = ControlsFile{};
        plane_in_force.clear();
        has_last_key = false;
        devices_at_choice = -1;
        first_choice_made = false;
        throttle_armed = false;
        watching_open = false;
        failsafe_on = false;
        known_counts.clear();
    }
}

void SdlJoystick::get_caps(JoystickCaps& caps) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return;
    }
    const SdlLock sdl;
    if (open_current_device() || failsafe_on) {
        caps = in_use_caps;
    }
}

int SdlJoystick::get_position(JoystickPosition& position) {
    std::lock_guard lock(joystick_mutex);
    if (!subsystem_started) {
        return 1;
    }
    const SdlLock sdl;
    if (!open_current_device()) {
        if (!failsafe_on) {
            return 1;
        }
        position = failsafe_position();
        return 0;
    }
    ControllerInputs inputs;
    read_inputs(in_use, inputs);
    position = profile_position(in_use_profile, inputs, in_use_id);
    const bool closed = throttle_closed(bare_throttle(inputs, position));
    if (closed) {
        throttle_armed = false;
        watching_open = false;
    } else if (throttle_armed) {
        position.z = closed_throttle();
    }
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
    if (subsystem_started && in_use.joystick != nullptr && has_last_key) {
        const SdlLock sdl;
        const int count = SDL_NumJoysticks();
        const int index = is_attached(in_use) && count == devices_at_choice ? chosen_device_index(count) : -1;
        if (index >= 0 && SDL_JoystickGetDeviceInstanceID(index) == in_use.instance) {
            // The device in use stays in use, as a trim from the keys keeps it: it takes the new
            // profile, under a new number only when that differs, and the throttle stays as free
            // or as held as it was, so that an open throttle is not cut in flight. A throttle
            // that another axis or travel now drives is held as a new set-up's is.
            const AxisSource old_throttle = in_use_profile.throttle;
            take_profile_of_device_in_use();
            // A device the new controls set up is held from the next restart on.
            if (!last_holds_throttle && has_set_up(controls_in_force, guid_text(last_key.guid).text,
                                                   last_key.gamepad, last_key.twin_index, plane_in_force)) {
                last_holds_throttle = true;
                watching_open = false;
            }
            const AxisSource& throttle = in_use_profile.throttle;
            if (throttle.axis != old_throttle.axis || throttle.reverse != old_throttle.reverse ||
                throttle.min != old_throttle.min || throttle.max != old_throttle.max ||
                throttle.centre != old_throttle.centre) {
                last_holds_throttle = true;
                throttle_armed = has_throttle_axis();
                watching_open = false;
            }
            return;
        }
    }
    // The device is chosen and opened again at the next read, under a new number.
    has_last_key = false;
    devices_at_choice = -1;
    failsafe_on = false;
    throttle_armed = false;
    watching_open = false;
    if (subsystem_started) {
        const SdlLock sdl;
        close_device(in_use);
    }
}

void SdlJoystick::set_plane(const std::string& plane_file_name) {
    std::lock_guard lock(joystick_mutex);
    plane_in_force = plane_file_name;
    if (in_use.joystick == nullptr || !has_last_key) {
        return;  // a device that comes is read with the plane's profile
    }
    // The device in use keeps its number unless its profile changes, so that a plane without a
    // section of its own flies exactly as before.
    take_profile_of_device_in_use();
}

void SdlJoystick::arm_throttle_safety() {
    std::lock_guard lock(joystick_mutex);
    if (in_use.joystick == nullptr || !has_throttle_axis()) {
        return;
    }
    throttle_armed = last_holds_throttle;
    watching_open = !last_holds_throttle;
}

ControllerStatus SdlJoystick::controller_status() {
    std::lock_guard lock(joystick_mutex);
    ControllerStatus status;
    if (!subsystem_started) {
        return status;
    }
    status.failsafe = failsafe_on;
    const SdlLock sdl;
    SDL_JoystickUpdate();
    if (!is_attached(in_use)) {
        return status;
    }
    // The stick as it is now, without changing what the next read holds.
    ControllerInputs inputs;
    read_inputs(in_use, inputs);
    const BareThrottle stick = bare_throttle(inputs, profile_position(in_use_profile, inputs, in_use_id));
    const bool closed = throttle_closed(stick);
    status.throttle_percent = has_throttle_axis() ? throttle_open_percent(stick) : 0;
    status.throttle_held = throttle_armed && !closed;
    status.open_without_set_up = watching_open && !closed;
    return status;
}

bool attach_virtual_joystick(int axes, int buttons) {
    std::lock_guard lock(joystick_mutex);
    if (single_virtual >= 0) {
        return false;
    }
    single_virtual =
        attach_virtual([&] { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, axes, buttons, 0); });
    return single_virtual >= 0;
}

bool attach_virtual_joystick(const VirtualJoystickDesc& desc) {
    std::lock_guard lock(joystick_mutex);
    if (single_virtual >= 0) {
        return false;
    }
    single_virtual = attach_described(desc);
    return single_virtual >= 0;
}

void set_virtual_joystick_axis(int axis, std::int16_t value) {
    std::lock_guard lock(joystick_mutex);
    set_axis_of(single_virtual, axis, value);
}

void set_virtual_joystick_button(int button, bool held) {
    std::lock_guard lock(joystick_mutex);
    set_button_of(single_virtual, button, held);
}

void detach_virtual_joystick() {
    std::lock_guard lock(joystick_mutex);
    detach_handle(single_virtual);
}

int attach_virtual_device(const VirtualJoystickDesc& desc) {
    std::lock_guard lock(joystick_mutex);
    return attach_described(desc);
}

void set_virtual_device_axis(int handle, int axis, std::int16_t value) {
    std::lock_guard lock(joystick_mutex);
    set_axis_of(handle, axis, value);
}

void set_virtual_device_button(int handle, int button, bool held) {
    std::lock_guard lock(joystick_mutex);
    set_button_of(handle, button, held);
}

void detach_virtual_device(int handle) {
    std::lock_guard lock(joystick_mutex);
    detach_handle(handle);
}

}  // namespace avilo::platform
