/*
 * Checks the thin layer between the drawing functions and the platform's surface, reached through
 * platform::services().surface. The recording surface writes each call it receives as a line of
 * text, so a test compares names, arguments and order at once. The layer keeps state of its own in
 * drawing_surface and surface_created, which decides whether a release is passed on.
 */
#include "view/drawing_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "test_support/recording_surface.h"

namespace avilo {
namespace {

using Calls = std::vector<std::string>;

class DrawingSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        // Set after the reset, so that the reset cannot replace the recording surface.
        platform::services().surface = &recording;
    }

    testing::RecordingSurface recording;
};

TEST_F(DrawingSurfaceTest, CreateHandsOverThePageFlipSetting) {
    drawing_surface.page_flip = 1;
    create_surface();
    EXPECT_EQ(surface_created, 1);
    EXPECT_EQ(recording.calls, Calls{"create_surface 1"});
}

TEST_F(DrawingSurfaceTest, ReleaseOnlyWhatWasCreated) {
    release_surface();
    EXPECT_TRUE(recording.calls.empty());

    create_surface();
    release_surface();
    release_surface();
    // The inner brackets keep the preprocessor from splitting the list at its comma into two macro
    // arguments. The second release is silent because the first one cleared surface_created.
    EXPECT_EQ(recording.calls, (Calls{"create_surface 0", "release_surface"}));
    EXPECT_EQ(surface_created, 0);
}

TEST_F(DrawingSurfaceTest, FillColourIsRememberedAndForwarded) {
    select_fill_colour(10);
    EXPECT_EQ(drawing_surface.fill_colour, 10);
    EXPECT_EQ(recording.calls, Calls{"select_fill_colour 10"});
}

TEST_F(DrawingSurfaceTest, DrawingCallsReachThePlatformSurface) {
    const ScreenPoint corners[3] = {{1, 2}, {3, 4}, {5, 6}};
    fit_to_client();
    select_colour(4);
    select_brush(15);
    fill_screen();
    draw_rectangle(1, 2, 3, 4);
    draw_polygon(3, corners);
    draw_line(10, 10, 210, 10);
    draw_text(560, 5, "speed:   0");
    flip_page();
    const Calls expected = {
        "fit_to_client",
        "select_colour 4",
        "select_brush 15",
        "fill_screen",
        "draw_rectangle 1 2 3 4",
        "draw_polygon 3 1,2 3,4 5,6",
        "draw_line 10 10 210 10",
        "draw_text 560 5 speed:   0",
        "flip_page",
    };
    EXPECT_EQ(recording.calls, expected);
}

// With no surface, creation leaves surface_created at 0, so nothing counts as created; the fill
// colour is still remembered.
TEST_F(DrawingSurfaceTest, WithoutAPlatformSurfaceNothingIsDrawn) {
    platform::services().surface = nullptr;
    create_surface();
    select_fill_colour(9);
    fill_screen();
    release_surface();
    EXPECT_EQ(surface_created, 0);
    EXPECT_EQ(drawing_surface.fill_colour, 9);
}

}  // namespace
}  // namespace avilo
