#include "platform/display_list_ring.h"

namespace avilo::platform {

DisplayList& DisplayListRing::present() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The next frame goes into the list that is neither the new latest frame nor the shown
    // one: the three indices add up to 0 + 1 + 2.
    static_assert(list_count == 3);
    latest_ = drawn_;
    drawn_ = 0 + 1 + 2 - latest_ - shown_;
    ++presented_;
    return lists_[drawn_];
}

const DisplayList& DisplayListRing::show_latest() {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_ = latest_;
    return lists_[shown_];
}

unsigned long DisplayListRing::presented_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presented_;
}

}  // namespace avilo::platform
