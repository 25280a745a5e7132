#pragma once

#include <mutex>

#include "platform/display_list.h"

namespace avilo::platform {

// Three display lists that take turns: the tick records the next frame into one, the latest
// finished frame is another, and the window replays the third, the one it showed last. Handing
// a frame over only swaps which list is which, under a mutex held for that swap alone, so the
// tick never waits for a paint, a paint never waits for a tick, and the tick never writes the
// list a paint may be reading.
class DisplayListRing {
public:
    static constexpr int list_count = 3;

    // The list the next frame is recorded into; the recording thread's own.
    DisplayList& drawn() { return lists_[drawn_]; }

    // Makes the list just recorded the latest frame and returns the list to record the next
    // frame into. The latest frame it replaces, if it was never shown, is recorded over.
    DisplayList& present();

    // For the paint: the latest frame, which from now on is the shown one. It is not written
    // until a later call shows a newer frame, so the caller may read it without a lock until
    // then. Before any frame was presented it is an empty list.
    const DisplayList& show_latest();

    // How many frames were presented; read with the same mutex, so a paint can tell whether a
    // frame has come since it last looked.
    unsigned long presented_count() const;

private:
    DisplayList lists_[list_count];
    mutable std::mutex mutex_;
    int drawn_ = 0;   // written only by the recording thread, under the mutex
    int latest_ = 1;  // guarded by mutex_
    int shown_ = 2;   // guarded by mutex_
    unsigned long presented_ = 0;  // guarded by mutex_
};

}  // namespace avilo::platform
