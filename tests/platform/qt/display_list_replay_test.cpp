#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <algorithm>

#include "platform/qt/client_image.h"
#include "platform/qt/offscreen_client.h"
#include "platform/qt/surface_qpainter.h"
#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

// Frames that carry state from one to the next: the second frame draws with the pen, brush and
// fill colour the first left, and the third draws only part of the screen, so what shows through
// is whatever the image held from before.
void draw_frames(Surface& s, int frame) {
    const ScreenPoint wing[] = {{100, 200}, {300, 180}, {520, 240}, {310, 260}};
    switch (frame) {
    case 0:
        s.select_fill_colour(9);
        s.fill_screen();
        s.select_colour(10);
        s.draw_rectangle(0, 175, 640, 350);
        s.select_colour(0);
        s.select_brush(14);
        s.draw_polygon(4, wing);
        s.draw_line(10, 10, 630, 340);
        s.draw_line(630, 20, 10, 30);
        s.draw_text(5, 5, "Crashed: press I or File > Restart");
        break;
    case 1:
        s.fill_screen();
        s.draw_rectangle(200, 100, 400, 250);
        s.draw_polygon(4, wing);
        s.draw_text(600, 330, "0123456789");
        break;
    default:
        s.select_colour(4);
        s.draw_rectangle(-50, -50, 80, 60);
        s.draw_line(320, 0, 320, 350);
        break;
    }
}

TEST(DisplayListReplayTest, ReplayedFramesMatchTheFramesDrawnDirectly) {
    avilo::testing::reset_program_state();
    struct Case {
        const char* name;
        int width;
        int height;
        int page_flip;
    };
    const Case cases[] = {
        {"logical size", 640, 350, 0},
        {"logical size, page flipping", 640, 350, 1},
        {"stretched unevenly", 1001, 437, 0},
        {"stretched unevenly, page flipping", 1001, 437, 1},
        {"shrunk", 97, 53, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenClient replayed(c.width, c.height);
        const QSize size(c.width, c.height);
        ClientImage direct_image(size);
        QPainterSurface direct(direct_image, size.expandedTo(QSize(1920, 1080)));
        replayed.surface().create_surface(c.page_flip);
        direct.create_surface(c.page_flip);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            draw_frames(replayed.surface(), frame);
            draw_frames(direct, frame);
            replayed.surface().flip_page();
            direct.flip_page();
            const QImage expected = direct_image.presented();
            int differing = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    differing += replayed.pixel(x, y) != (expected.pixel(x, y) & 0xffffffu) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0);
        }
        replayed.surface().release_surface();
        direct.release_surface();
    }
}

}  // namespace
}  // namespace avilo::platform
