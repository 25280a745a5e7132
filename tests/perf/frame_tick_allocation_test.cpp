// Its own test program: it replaces the global allocation functions to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/application.h"
#include "app/frame_clock.h"
#include "app/settings.h"
#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "platform/controls_file.h"
#include "platform/qt/offscreen_client.h"
#include "platform/sdl/joystick_sdl.h"
#include "platform/services.h"
#include "sim/flight_state.h"
#include "test_support/platform_doubles.h"
#include "view/drawing_surface.h"

// Qt's own containers, strings and images take their memory from malloc, not operator new, so
// malloc is counted too, except under the sanitizers, which bring their own malloc.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AVILO_COUNT_MALLOC 0
#else
#define AVILO_COUNT_MALLOC 1
#endif

namespace {

// Counted only on the thread that armed the count, so that threads of Qt's own cannot add to it.
thread_local bool counting = false;
std::atomic<long> allocations{0};

void note_allocation() {
    if (counting) {
        allocations.fetch_add(1);
    }
}

void* counted_new(std::size_t size) {
    note_allocation();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* counted_aligned_new(std::size_t size, std::align_val_t alignment) {
    note_allocation();
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return counted_aligned_new(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return counted_aligned_new(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note_allocation();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note_allocation();
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

#if AVILO_COUNT_MALLOC
// glibc's own allocator under its exported names; defining malloc in the program puts these
// counting versions in front of it for every library of the process.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size) {
    note_allocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    note_allocation();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) {
    note_allocation();
    return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
#endif

namespace avilo {
namespace {

struct Case {
    const char* name;
    int width;        // client area, pixels
    int height;       // client area, pixels
    bool page_flip;   // frames go to the back page first
    bool cloudy;      // grey sky and ground, or blue sky over green
    bool by_timer;    // fired as the timer fires it, which also times the tick for the status bar
};

const Case cases[] = {
    {"default window, cloudy", 640, 350, false, true, false},
    {"default window, clear, page flip", 640, 350, true, false, false},
    {"full HD, cloudy, page flip", 1920, 1080, true, true, false},
    {"full HD, clear", 1920, 1080, false, false, false},
    {"default window, cloudy, by the timer", 640, 350, false, true, true},
};

void tick_as(const Case& c) {
    if (c.by_timer) {
        frame_timer_proc(0, 0, 1, 0, 0);
    } else {
        frame_tick(1);
    }
}

// From this tick on the controls are held at these positions: a take-off, a climb and a turn,
// so that the texts, the horizon, the shadow and the painter's order all change.
struct ControlChange {
    int tick;
    double elevator;  // -1 to 1
    double aileron;   // -1 to 1
    double throttle;  // 0 to 1
};

constexpr ControlChange flight[] = {
    {1, 0.0, 0.0, 1.0},     {40, -1.0, 0.0, 1.0},     {80, -0.52, 0.0, 1.0},    {100, -0.54, 0.0, 1.0},
    {120, -0.42, 0.0, 1.0}, {140, -0.39, 0.0, 1.0},   {160, -0.35, 0.0, 1.0},   {180, -0.32, 0.0, 1.0},
    {200, -0.3, 0.0, 1.0},  {205, -0.35, -0.29, 0.6}, {260, -0.4, -0.12, 0.6},
};
constexpr int flight_ticks = 320;

void hold_controls(int tick) {
    for (const ControlChange& change : flight) {
        if (change.tick == tick && flight_state.crashed == 0) {
            flight_state.elevator = change.elevator;
            flight_state.aileron = change.aileron;
            flight_state.throttle = change.throttle;
        }
    }
}

class FrameTickAllocationTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
    void TearDown() override {
        release_surface();
        testing::reset_program_state();
    }
};

TEST_F(FrameTickAllocationTest, TicksOnTheQtSurfaceAllocateNothingAfterTheFirst) {
    {
        const long before = allocations.load();
        counting = true;
        ::operator delete(::operator new(1));
        counting = false;
        ASSERT_GE(allocations.load(), before + 1) << "the counting allocator must be in place";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::OffscreenClient client{c.width, c.height};
        platform::services().surface = &client.surface();
        set_weather(c.cloudy ? "CLOUDY" : "CLEAR");
        drawing_surface.page_flip = c.page_flip ? 1 : 0;
        // Start-up's loading with the built-in aircraft (no file has an empty name), then the
        // calibration.
        load_aircraft("");
        calibrate_joystick();

        hold_controls(1);
        tick_as(c);  // the warm-up: Qt makes some of its drawing state on the first frame

        long counted = 0;
        int first_allocating_tick = 0;
        for (int tick = 2; tick <= flight_ticks; ++tick) {
            hold_controls(tick);
            const long before = allocations.load();
            counting = true;
            tick_as(c);
            counting = false;
            const long made = allocations.load() - before;
            if (made != 0 && first_allocating_tick == 0) {
                first_allocating_tick = tick;
            }
            counted += made;
        }
        EXPECT_EQ(counted, 0) << "first allocating tick: " << first_allocating_tick;
        EXPECT_NE(flight_state.airborne, 0) << "the flight must leave the ground";
        release_surface();
        platform::services().surface = nullptr;
    }
}

// The joystick read in every tick through SDL and a profile: all eight axes of a transmitter,
// its throttle reversed, while the sticks move.
TEST_F(FrameTickAllocationTest, TicksReadingATransmitterThroughSdlAllocateNothing) {
    platform::SdlJoystick joystick;
    platform::services().joystick = &joystick;
    ASSERT_TRUE(platform::attach_virtual_joystick(8, 2));
    platform::ControlsFile controls;
    controls.devices.push_back(
        platform::ControllerSection{joystick.list_controllers().at(0).guid, "", platform::transmitter_taer_profile});
    joystick.set_controls(controls);
    platform::OffscreenClient client{640, 350};
    platform::services().surface = &client.surface();
    load_aircraft("");
    calibrate_joystick();
    platform::set_virtual_joystick_axis(0, 32767);  // full throttle
    frame_tick(1);

    long counted = 0;
    for (int tick = 2; tick <= flight_ticks; ++tick) {
        platform::set_virtual_joystick_axis(1, static_cast<std::int16_t>(tick * 50 - 8000));
        platform::set_virtual_joystick_axis(2, static_cast<std::int16_t>(tick * 20));
        const long before = allocations.load();
        counting = true;
        frame_tick(1);
        counting = false;
        counted += allocations.load() - before;
    }
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(joystick_state.joy_x, 49) << "the last tick read the transmitter's aileron, at 8000";
    EXPECT_EQ(flight_state.throttle, 1.0);
    platform::detach_virtual_joystick();
    joystick.set_controls(platform::ControlsFile{});
    release_surface();
    platform::services().surface = nullptr;
}

}  // namespace
}  // namespace avilo
