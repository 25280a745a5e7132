#include "platform/qt/offscreen_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <string>

#include "platform/qt/painter_drawing.h"

#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

class OffscreenClientTest : public ::testing::Test {
protected:
    void SetUp() override { avilo::testing::reset_program_state(); }
};

TEST_F(OffscreenClientTest, PixelReadsThePresentedFrame) {
    OffscreenClient client(641, 351);
    EXPECT_EQ(client.width(), 641);
    EXPECT_EQ(client.height(), 351);
    Surface& surface = client.surface();
    surface.create_surface(1);
    surface.select_colour(10);
    surface.draw_rectangle(0, 0, 640, 350);
    EXPECT_EQ(client.pixel(320, 175), 0x000000u);
    surface.flip_page();
    EXPECT_EQ(client.pixel(0, 0), 0x007f00u);
    EXPECT_EQ(client.pixel(640, 350), 0x007f00u);
    EXPECT_EQ(client.pixel(641, 0), 0u);
    EXPECT_EQ(client.pixel(-1, 0), 0u);
}

// A long line drawn straight with the painter drawing onto an image of the page size, seen
// through the top-left 640 by 350 pixels.
QImage line_on_page(QSize page) {
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::black);
    PainterDrawing drawing;
    drawing.create_surface(0);
    QPainter painter(&image);
    drawing.prepare(painter);
    drawing.map_logical_screen(painter, QSize(640, 350));
    drawing.draw_with(&painter, page);
    drawing.select_colour(15);
    drawing.draw_line(-1000, 173, 1500, 160);
    painter.end();
    drawing.release_surface();
    return image.copy(0, 0, 640, 350);
}

// With page flipping the frame is drawn as onto a back page of a full-screen client area and
// copied, so a line running far off the client area is clipped at the back page's edge; this one
// has pixels inside the client area that the clipping at the client's own edge would move.
TEST_F(OffscreenClientTest, PageFlippingDrawsAsOntoAFullScreenBackPage) {
    for (std::int32_t page_flip : {0, 1}) {
        SCOPED_TRACE(page_flip);
        OffscreenClient client(640, 350);
        Surface& surface = client.surface();
        surface.create_surface(page_flip);
        surface.select_colour(15);
        surface.draw_line(-1000, 173, 1500, 160);
        surface.flip_page();
        const QImage expected = line_on_page(page_flip != 0 ? QSize(1920, 1080) : QSize(640, 350));
        int differing = 0;
        for (int y = 0; y < 350; ++y) {
            for (int x = 0; x < 640; ++x) {
                differing += client.pixel(x, y) != (expected.pixel(x, y) & 0xffffffu) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_NE(line_on_page(QSize(1920, 1080)), line_on_page(QSize(640, 350))) << "the line must show the difference";
}

TEST_F(OffscreenClientTest, SavePngWritesThePresentedFrame) {
    OffscreenClient client(64, 35);
    Surface& surface = client.surface();
    surface.create_surface(0);
    surface.select_fill_colour(4);
    surface.fill_screen();
    surface.flip_page();
    const std::string path = ::testing::TempDir() + "offscreen_client_test.png";
    std::string error;
    ASSERT_TRUE(client.save_png(path.c_str(), error)) << error;
    const QImage saved(QString::fromStdString(path));
    ASSERT_EQ(saved.size(), QSize(64, 35));
    EXPECT_EQ(saved.pixel(10, 10) & 0xffffffu, 0xff0000u);
    std::remove(path.c_str());
}

TEST_F(OffscreenClientTest, SavePngSaysWhyItFailed) {
    OffscreenClient client(64, 35);
    std::string error;
    EXPECT_FALSE(client.save_png("/nonexistent-directory/frame.png", error));
    EXPECT_EQ(error, "No such file or directory");
    error.clear();
    EXPECT_FALSE(client.save_png("", error));
    EXPECT_EQ(error, "no file name given");
}

}  // namespace
}  // namespace avilo::platform
