#include "platform/display_list_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace avilo::platform {
namespace {

// A frame recorded as its number in every command, in as many commands as the number says
// (one to a hundred), so that a list holding parts of two frames shows.
void record_frame(DisplayList& list, int frame) {
    list.clear();
    for (int i = 0; i <= frame % 100; ++i) {
        list.add(DisplayList::Op::draw_line, frame, i);
    }
}

// The frame number a list holds whole, or -1 when it is empty or torn.
int whole_frame(const DisplayList& list) {
    if (list.size() == 0) {
        return -1;
    }
    const int frame = list[0].a;
    if (list.size() != static_cast<std::size_t>(frame % 100 + 1)) {
        return -1;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].a != frame || list[i].b != static_cast<std::int32_t>(i)) {
            return -1;
        }
    }
    return frame;
}

TEST(DisplayListRingTest, AShowTakesTheLatestFrameAndKeepsIt) {
    struct Case {
        const char* name;
        const char* steps;  // p: record the next frame and present it; s: show the latest
        int shown;          // the frame the last show gives, -1 for the empty list
    };
    const Case cases[] = {
        {"nothing presented yet", "s", -1},
        {"one frame", "ps", 1},
        {"frames never shown are passed over", "pppps", 4},
        {"a show without a new frame shows the same one", "psss", 1},
        {"recording goes on while a frame is shown", "pspspps", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ring = std::make_unique<DisplayListRing>();
        DisplayList* drawn = &ring->drawn();
        const DisplayList* shown = nullptr;
        int frame = 0;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            if (*step == 'p') {
                record_frame(*drawn, ++frame);
                drawn = &ring->present();
            } else {
                shown = &ring->show_latest();
            }
            if (shown != nullptr) {
                EXPECT_NE(drawn, shown) << "the next frame would be recorded into the shown list";
            }
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(whole_frame(*shown), c.shown);
    }
}

// A recording thread presents frames as fast as it can while this thread shows and reads them:
// every list shown holds one whole frame, and the frames shown never go back in time.
TEST(DisplayListRingTest, AShownListIsNeverWrittenWhileItIsShown) {
    auto ring = std::make_unique<DisplayListRing>();
    constexpr int frames = 20000;
    std::atomic<bool> done{false};
    std::thread recorder([&] {
        DisplayList* drawn = &ring->drawn();
        for (int frame = 1; frame <= frames; ++frame) {
            record_frame(*drawn, frame);
            drawn = &ring->present();
        }
        done = true;
    });
    int last = 0;
    int torn = 0;
    int backwards = 0;
    while (!done || last < frames) {
        const DisplayList& shown = ring->show_latest();
        if (shown.size() == 0) {
            continue;  // nothing presented yet
        }
        const int frame = whole_frame(shown);
        torn += frame < 0 ? 1 : 0;
        backwards += frame >= 0 && frame < last ? 1 : 0;
        last = frame > last ? frame : last;
        if (torn > 0) {
            break;
        }
    }
    recorder.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(ring->presented_count(), static_cast<unsigned long>(frames));
}

}  // namespace
}  // namespace avilo::platform
