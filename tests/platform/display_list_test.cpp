/*
 * Drawing calls made on a RecordingDisplaySurface are written into a DisplayList, and each
 * flip_page hands the finished list to a callback. Here the callback replays the list into a
 * second surface that notes each call as a line of text, so a frame can be compared as a list of
 * strings. The last test leaves the surface out and fills lists directly, to reach the limits on
 * commands, points and text.
 */
#include "platform/display_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support/recording_surface.h"

namespace avilo::platform {
namespace {

// Records frames through a RecordingDisplaySurface and keeps each finished list's replay, one
// line per call, as the frames drawn.
struct Recorder {
    avilo::testing::RecordingSurface target;
    std::unique_ptr<DisplayList> list = std::make_unique<DisplayList>();
    std::vector<std::vector<std::string>> frames;
    // Members are initialised in the order they are declared, so this one stays last: it takes the
    // address of target and dereferences list. It also hands on the Recorder's own address, so a
    // Recorder must not move once built.
    RecordingDisplaySurface surface{&target, *list, &frame_done, this};

    // Returning the same list means the next frame is recorded over this one, so the replay has to
    // be kept as text before the return.
    static DisplayList* frame_done(void* context, DisplayList& finished) {
        auto* self = static_cast<Recorder*>(context);
        avilo::testing::RecordingSurface replayed;
        replay(finished, replayed);
        self->frames.push_back(replayed.calls);
        return &finished;
    }
};

TEST(DisplayListTest, EachListOpensWithTheStateItsFrameBeganWith) {
    struct Case {
        const char* name;
        void (*draw)(Surface&);
        std::vector<std::string> second_frame;
    };
    // In the third case brush 9 replaces the brush that select_colour(4) had set, while the pen
    // stays 4. The fill colour gets a line only once a valid one was selected, so 99 in the last
    // case adds none.
    const Case cases[] = {
        {"a fresh surface: black pen, white brush, no fill colour",
         [](Surface&) {}, {"select_colour 0", "select_brush 15"}},
        {"select_colour sets pen and brush",
         [](Surface& s) { s.select_colour(4); }, {"select_colour 4", "select_brush 4"}},
        {"a brush of its own and a fill colour",
         [](Surface& s) { s.select_colour(4); s.select_brush(9); s.select_fill_colour(10); },
         {"select_colour 4", "select_brush 9", "select_fill_colour 10"}},
        {"colours outside the palette change nothing",
         [](Surface& s) { s.select_colour(16); s.select_brush(-1); s.select_fill_colour(99); },
         {"select_colour 0", "select_brush 15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        recorder.surface.create_surface(0);
        c.draw(recorder.surface);
        recorder.surface.flip_page();
        // This second frame has no calls of its own, so its replay is just the opening state.
        recorder.surface.flip_page();
        ASSERT_EQ(recorder.frames.size(), 2u);
        EXPECT_EQ(recorder.frames[1], c.second_frame);
    }
}

TEST(DisplayListTest, ReplayMakesTheRecordedCallsInOrder) {
    Recorder recorder;
    Surface& s = recorder.surface;
    s.create_surface(1);
    const ScreenPoint triangle[] = {{1, 2}, {3, 4}, {5, 6}};
    s.select_fill_colour(9);
    s.fill_screen();
    s.draw_rectangle(-5, 0, 700, 400);
    s.draw_polygon(3, triangle);
    // Null points give a polygon of no points, and null text below gives an empty text; both calls
    // stay in the list.
    s.draw_polygon(2, nullptr);
    s.draw_line(10, 10, 210, 10);
    s.draw_text(3, 4, "Paused");
    s.draw_text(5, 6, nullptr);
    s.flip_page();
    const std::vector<std::string> expected = {
        "select_colour 0", "select_brush 15", "select_fill_colour 9", "fill_screen",
        "draw_rectangle -5 0 700 400", "draw_polygon 3 1,2 3,4 5,6", "draw_polygon 0",
        "draw_line 10 10 210 10", "draw_text 3 4 Paused", "draw_text 5 6 "};
    ASSERT_EQ(recorder.frames.size(), 1u);
    EXPECT_EQ(recorder.frames[0], expected);
    // Only create_surface goes straight through to the target; the drawing calls wait in the list.
    EXPECT_EQ(recorder.target.calls, std::vector<std::string>{"create_surface 1"});
}

TEST(DisplayListTest, CallsBeyondTheCapacityAreLeftOutAndCounted) {
    struct Case {
        const char* name;
        void (*fill)(DisplayList&);
        std::size_t size;
        std::size_t dropped;
    };
    // Both are static because the lambdas below become plain function pointers and so can capture
    // nothing.
    static const ScreenPoint many[DisplayList::point_capacity + 1] = {};
    static const std::string long_text(DisplayList::text_capacity, 'x');
    const Case cases[] = {
        {"commands", [](DisplayList& l) {
             for (std::size_t i = 0; i < DisplayList::command_capacity + 2; ++i) l.add(DisplayList::Op::fill_screen);
         }, DisplayList::command_capacity, 2},
        {"points", [](DisplayList& l) {
             // The first polygon uses up the pool exactly, so a single further point does not fit.
             l.add_polygon(static_cast<std::int32_t>(DisplayList::point_capacity), many);
             l.add_polygon(1, many);
         }, 1, 1},
        {"a polygon of more points than the pool holds",
         [](DisplayList& l) { l.add_polygon(static_cast<std::int32_t>(DisplayList::point_capacity + 1), many); }, 0, 1},
        {"text with its terminating nul", [](DisplayList& l) {
             // Skipping one character leaves text_capacity - 1 of them, which with the nul fill
             // the pool exactly. Even the empty text after it needs one byte for its nul and is
             // dropped.
             l.add_text(0, 0, long_text.c_str() + 1);
             l.add_text(0, 0, "");
         }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_unique<DisplayList>();
        c.fill(*list);
        EXPECT_EQ(list->size(), c.size);
        EXPECT_EQ(list->dropped(), c.dropped);
        list->clear();
        EXPECT_EQ(list->size(), 0u);
        EXPECT_EQ(list->dropped(), 0u);
    }
}

}  // namespace
}  // namespace avilo::platform
