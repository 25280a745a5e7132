// The drawing calls as a picture shows them: each frame recorded and replayed with the painter
// drawing through the offscreen client, as the window and the tool's pictures draw them.
#include "platform/qt/painter_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/qt/offscreen_client.h"
#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

// The colour of a palette index as a picture holds it.
QRgb rgb(int index) {
    const std::uint32_t value = palette[index];
    return qRgb(static_cast<int>(value & 0xffu), static_cast<int>((value >> 8) & 0xffu),
                static_cast<int>((value >> 16) & 0xffu));
}

const QRgb black = qRgb(0, 0, 0);

// Which colours one row or column of an image holds from a start to an end pixel, one letter
// per pixel: the letter of the first matching entry, '.' for none.
struct Key {
    char letter;
    QRgb colour;
};

std::string pixel_letters(const QImage& image, int x, int y, int dx, int dy, int length,
                          std::initializer_list<Key> keys) {
    std::string letters;
    for (int i = 0; i < length; ++i, x += dx, y += dy) {
        char letter = '.';
        for (const Key& key : keys) {
            if (image.pixel(x, y) == key.colour) {
                letter = key.letter;
                break;
            }
        }
        letters += letter;
    }
    return letters;
}

// Whether every pixel of rows top to bottom - 1 has the colour.
bool rows_all(const QImage& image, int top, int bottom, QRgb colour) {
    for (int y = top; y < bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000u) != colour) {
                return false;
            }
        }
    }
    return true;
}

class PainterDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        avilo::testing::reset_program_state();
        ensure_gui_application();
    }
};

struct Screen {
    OffscreenClient client;
    Surface& surface;

    Screen(QSize size, std::int32_t page_flip) : client(size.width(), size.height()), surface(client.surface()) {
        surface.create_surface(page_flip);
    }
    // The latest frame the client presented, as an image of its own.
    QImage presented() const {
        QImage image(client.width(), client.height(), QImage::Format_RGB32);
        client.read_presented(&copy_rows, &image);
        return image;
    }
    // Ends the frame drawn so far and gives the picture of it.
    QImage shown() {
        surface.flip_page();
        return presented();
    }
    void grey_background() {
        surface.select_fill_colour(7);
        surface.fill_screen();
    }

    static void copy_rows(void* context, const std::uint32_t* pixels, std::ptrdiff_t words_per_row) {
        auto& image = *static_cast<QImage*>(context);
        for (int y = 0; y < image.height(); ++y) {
            std::memcpy(image.scanLine(y), pixels + y * words_per_row, static_cast<std::size_t>(image.width()) * 4u);
        }
    }
};

TEST_F(PainterDrawingTest, RectangleCoversUpToButNotIncludingItsRightAndBottomCorner) {
    Screen screen(QSize(640, 350), 0);
    screen.surface.select_colour(0);
    screen.surface.select_brush(15);
    screen.grey_background();
    screen.surface.draw_rectangle(10, 20, 16, 24);
    const QImage image = screen.shown();
    const std::initializer_list<Key> keys{{'p', rgb(0)}, {'b', rgb(15)}, {'-', rgb(7)}};
    EXPECT_EQ(pixel_letters(image, 9, 21, 1, 0, 8, keys), "-pbbbbp-");
    EXPECT_EQ(pixel_letters(image, 9, 20, 1, 0, 8, keys), "-pppppp-");
    EXPECT_EQ(pixel_letters(image, 11, 19, 0, 1, 6, keys), "-pbbp-");
}

TEST_F(PainterDrawingTest, FillScreenDrawsNoOutline) {
    Screen screen(QSize(640, 350), 0);
    screen.surface.select_colour(4);
    screen.surface.select_fill_colour(10);
    screen.surface.fill_screen();
    EXPECT_TRUE(rows_all(screen.shown(), 0, 350, rgb(10)));
}

TEST_F(PainterDrawingTest, LineLeavesOutItsLastPoint) {
    struct Case {
        const char* name;
        std::int32_t x1, y1, x2, y2;
        int start_x, start_y, dx, dy;  // where the expected letters are read, and the direction
        const char* letters;
    };
    const Case cases[] = {
        {"to the right", 10, 10, 15, 10, 9, 10, 1, 0, ".lllll.."},
        {"to the left", 15, 10, 10, 10, 9, 10, 1, 0, "..lllll."},
        {"downwards", 20, 30, 20, 34, 20, 29, 0, 1, ".llll.."},
        {"upwards", 20, 34, 20, 30, 20, 29, 0, 1, "..llll."},
        {"slanting up and to the left", 40, 40, 35, 35, 34, 34, 1, 1, "..lllll."},
        {"slanting down and to the right", 35, 35, 40, 40, 34, 34, 1, 1, ".lllll.."},
        {"zero length", 50, 50, 50, 50, 49, 50, 1, 0, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(QSize(640, 350), 0);
        screen.surface.select_colour(15);
        screen.surface.draw_line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pixel_letters(screen.shown(), c.start_x, c.start_y, c.dx, c.dy,
                                static_cast<int>(std::string(c.letters).size()), {{'l', rgb(15)}}),
                  c.letters);
    }
}

TEST_F(PainterDrawingTest, PolygonIsOutlinedWithThePenOfTheLastSelectColourAndFilledAlternately) {
    Screen screen(QSize(640, 350), 0);
    screen.grey_background();
    screen.surface.select_colour(4);
    screen.surface.select_brush(15);
    const ScreenPoint square[] = {{10, 10}, {16, 10}, {16, 14}, {10, 14}};
    screen.surface.draw_polygon(4, square);
    // A five-pointed star drawn in one stroke covers its centre twice.
    const ScreenPoint star[] = {{100, 10}, {130, 100}, {50, 40}, {150, 40}, {70, 100}};
    screen.surface.draw_polygon(5, star);
    const QImage image = screen.shown();
    const std::initializer_list<Key> keys{{'p', rgb(4)}, {'b', rgb(15)}, {'-', rgb(7)}};
    EXPECT_EQ(pixel_letters(image, 9, 12, 1, 0, 9, keys), "-pbbbbbp-");
    EXPECT_EQ(pixel_letters(image, 9, 14, 1, 0, 9, keys), "-ppppppp-");
    EXPECT_EQ(pixel_letters(image, 12, 9, 0, 1, 7, keys), "-pbbbp-");
    EXPECT_EQ(image.pixel(100, 55), rgb(7));
    EXPECT_EQ(image.pixel(100, 25), rgb(15));
}

TEST_F(PainterDrawingTest, TextHasNoBackgroundAndIsStretchedWithTheScreen) {
    struct Case {
        const char* name;
        int width, height;
        int scale;  // device pixels per logical unit
    };
    const Case cases[] = {{"unstretched", 640, 350, 1}, {"three times", 1920, 1050, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(QSize(c.width, c.height), 0);
        screen.grey_background();
        screen.surface.select_colour(4);
        screen.surface.draw_text(560, 5, "speed: 123");
        const QImage image = screen.shown();
        int ink_top = c.height;
        int ink_bottom = -1;
        int ink_left = c.width;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const QRgb colour = image.pixel(x, y);
                if (colour == rgb(4)) {
                    ink_top = std::min(ink_top, y);
                    ink_bottom = std::max(ink_bottom, y);
                    ink_left = std::min(ink_left, x);
                } else {
                    ASSERT_EQ(colour, rgb(7)) << "at " << x << "," << y;
                }
            }
        }
        EXPECT_GE(ink_left, 560 * c.scale);
        EXPECT_GE(ink_top, 5 * c.scale);
        // From the top of the digits to the foot of the "p": most of the cell's height.
        EXPECT_GT(ink_bottom - ink_top, 8 * c.scale);
        EXPECT_LT(ink_bottom, (5 + 17) * c.scale);
    }
}

// The sky and ground rectangles of a frame, and fill_screen, cover every pixel of any client
// size; the boundary falls on the device row that the painter's mapping rounds the logical row to.
TEST_F(PainterDrawingTest, LogicalScreenCoversTheWholeClientAtAnySize) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"640 by 350", 640, 350},
        {"641 by 351", 641, 351},
        {"1280 by 700", 1280, 700},
        {"1920 by 1080", 1920, 1080},
        {"3840 by 2160", 3840, 2160},
    };
    const std::int32_t rows[] = {1, 110, 175, 349};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t page_flip : {0, 1}) {
            SCOPED_TRACE(page_flip);
            Screen screen(QSize(c.width, c.height), page_flip);
            screen.surface.select_fill_colour(8);
            screen.surface.fill_screen();
            EXPECT_TRUE(rows_all(screen.shown(), 0, c.height, rgb(8)));
            for (std::int32_t row : rows) {
                SCOPED_TRACE(row);
                screen.surface.select_colour(9);
                screen.surface.draw_rectangle(0, 0, 640, row);
                screen.surface.select_colour(10);
                screen.surface.draw_rectangle(0, row, 640, 350);
                const double scale = static_cast<double>(c.height) / 350.0;
                const int boundary = static_cast<int>(std::floor(row * scale + 0.5));
                const QImage frame = screen.shown();
                EXPECT_TRUE(rows_all(frame, 0, boundary, rgb(9)));
                EXPECT_TRUE(rows_all(frame, boundary, c.height, rgb(10)));
            }
        }
    }
}

// A frame shows whole at its flip_page, with page flipping or without, as in the window.
TEST_F(PainterDrawingTest, AFrameShowsNothingUntilFlipPage) {
    for (std::int32_t page_flip : {0, 1}) {
        SCOPED_TRACE(page_flip);
        Screen screen(QSize(800, 600), page_flip);
        screen.grey_background();
        screen.surface.select_colour(4);
        screen.surface.draw_rectangle(100, 100, 200, 200);
        screen.surface.draw_line(0, 300, 640, 300);
        screen.surface.draw_text(10, 10, "alt:    12");
        EXPECT_TRUE(rows_all(screen.presented(), 0, 600, black));

        const QImage frame = screen.shown();
        EXPECT_EQ(frame.pixel(0, 0), rgb(7));
        EXPECT_EQ(frame.pixel(799, 599), rgb(7));
        EXPECT_EQ(frame.pixel(200, 200), rgb(4));
    }
}

TEST_F(PainterDrawingTest, PenStaysOnePixelWideWhenStretched) {
    Screen screen(QSize(3840, 2160), 0);
    screen.surface.select_colour(15);
    screen.surface.draw_line(10, 100, 600, 100);
    screen.surface.draw_line(300, 10, 300, 340);
    const QImage image = screen.shown();
    const int row = static_cast<int>(std::floor(100 * (2160.0 / 350.0) + 0.5));
    const int column = 300 * 6;
    EXPECT_EQ(pixel_letters(image, 1000, row - 2, 0, 1, 5, {{'l', rgb(15)}}), "..l..");
    EXPECT_EQ(pixel_letters(image, column - 2, 1000, 1, 0, 5, {{'l', rgb(15)}}), "..l..");
}

}  // namespace
}  // namespace avilo::platform
