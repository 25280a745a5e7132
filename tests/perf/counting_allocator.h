#pragma once

#include <utility>

// The test programs of this folder replace the global allocation functions (operator new and,
// outside the sanitizers, malloc) with ones that count the allocations of one thread.
namespace avilo::perf {

// Starts counting the calling thread's allocations from zero.
void begin_counting();
// Stops counting and returns how many allocations were made since begin_counting.
long end_counting();

template <class F>
long allocations_made_by(F&& f) {
    begin_counting();
    std::forward<F>(f)();
    return end_counting();
}

}  // namespace avilo::perf
