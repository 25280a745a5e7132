// Its own test program: it replaces the global allocation functions to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "aircraft/airfield_markers.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "view/frame_renderer.h"
#include "view/scene_projection.h"
#include "world/world.h"

namespace {

// Constant-initialised, so it is ready even for allocations made while other globals are being
// constructed.
std::atomic<long> allocations{0};

// malloc may return null for a size of 0, whereas operator new must give a usable pointer or
// throw, hence the one byte.
void* counted_allocation(std::size_t size) {
    allocations.fetch_add(1);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
// Memory now comes from malloc, so the plain, array and sized forms must all give it back with
// free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace avilo {
namespace {

TEST(FrameRendererAllocationTest, ProjectingAndDrawingAllocateNothing) {
    testing::reset_program_state();
    // A recording surface would build strings and spoil the count.
    platform::services().surface = nullptr;
    flight_state.position = Vector3{4.5f, -4.0f, -1.8f};
    flight_state.side = Vector3{1.0f, 0.0f, 0.0f};
    flight_state.forward = Vector3{0.0f, 1.0f, 0.0f};
    flight_state.up = Vector3{0.0f, 0.0f, 1.0f};
    flight_state.throttle = 0.5;
    airfield_markers[4].position = Vector3{8.0f, -5.0f, -2.0f};

    // Calls the functions directly, since a compiler may remove a matching new and delete
    // expression.
    const long unused_before = allocations.load();
    ::operator delete(::operator new(1));
    ASSERT_EQ(allocations.load(), unused_before + 1) << "the counting allocator must be in place";

    const long before = allocations.load();
    project_scene();
    render_frame();
    // Read before the assertion, which may itself allocate.
    const long after = allocations.load();
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace avilo
