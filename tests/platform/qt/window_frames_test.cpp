#include "platform/qt/window_frames.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/offscreen_client.h"
#include "test_support/platform_doubles.h"
#include "test_support/scripted_frames.h"

namespace avilo::platform {
namespace {

QImage painted(WindowFrames& frames, QSize size, bool straight) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    frames.paint(painter, size, straight);
    return image;
}

QImage offscreen_frames(QSize size, int count) {
    OffscreenClient client(size.width(), size.height());
    client.surface().create_surface(0);
    for (int frame = 0; frame < count; ++frame) {
        avilo::testing::draw_scripted_frame(client.surface(), frame);
        client.surface().flip_page();
    }
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, 0xff000000u | client.pixel(x, y));
        }
    }
    return image;
}

// A paint shows the latest recorded frame with the offscreen client's pixels, whether it replays
// the frame straight with its painter or through an image of its own (the way for painters not
// on a raster image of one device pixel per pixel); before any frame it shows black, and a
// paint with no new frame shows the same frame again.
TEST(WindowFramesTest, APaintShowsTheLatestFrameWithTheOffscreenClientsPixels) {
    avilo::testing::reset_program_state();
    ensure_gui_application();
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {{"logical size", 640, 350}, {"stretched unevenly", 1001, 437}, {"shrunk", 97, 53}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size(c.width, c.height);
        WindowFrames frames;
        int ready = 0;
        frames.set_frame_ready([&ready] { ++ready; });
        QImage black(size, QImage::Format_RGB32);
        black.fill(Qt::black);
        EXPECT_EQ(painted(frames, size, true), black);
        EXPECT_EQ(painted(frames, size, false), black);

        frames.surface().create_surface(0);
        for (int frame = 0; frame < 3; ++frame) {
            avilo::testing::draw_scripted_frame(frames.surface(), frame);
            frames.surface().flip_page();
        }
        EXPECT_EQ(ready, 3);
        EXPECT_EQ(frames.frame_count(), 3u);
        const QImage expected = offscreen_frames(size, 3);
        EXPECT_EQ(painted(frames, size, true), expected);
        EXPECT_EQ(painted(frames, size, false), expected);
        EXPECT_EQ(painted(frames, size, true), expected) << "painted again without a new frame";
        frames.surface().release_surface();
    }
}

}  // namespace
}  // namespace avilo::platform
