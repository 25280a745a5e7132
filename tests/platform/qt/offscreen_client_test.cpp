#include "platform/qt/offscreen_client.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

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
