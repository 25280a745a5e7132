#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "platform/display_list.h"
#include "platform/qt/client_image.h"
#include "platform/qt/offscreen_client.h"
#include "platform/qt/painter_drawing.h"
#include "platform/qt/surface_qpainter.h"
#include "test_support/platform_doubles.h"
#include "test_support/scripted_frames.h"

namespace avilo::platform {
namespace {

// The frames recorded into a list and replayed with a painter of their own onto an image of the
// client's size, as a window's paint replays them.
struct PainterReplay {
    PainterDrawing replayer;
    std::unique_ptr<DisplayList> list = std::make_unique<DisplayList>();
    RecordingDisplaySurface recorder{&replayer, *list, &frame_done, this};
    QImage target;

    explicit PainterReplay(QSize size) : target(size, QImage::Format_RGB32) { target.fill(Qt::black); }

    static DisplayList* frame_done(void* context, DisplayList& finished) {
        auto* self = static_cast<PainterReplay*>(context);
        QPainter painter(&self->target);
        self->replayer.replay_onto(painter, self->target.size(), finished);
        return &finished;
    }
};

int differing_pixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += (a.pixel(x, y) & 0xffffffu) != (b.pixel(x, y) & 0xffffffu) ? 1 : 0;
        }
    }
    return differing;
}

// Both ways of replaying: the offscreen client's, on its own client images at flip_page, and a
// paint's, with a painter of its own onto an image of the client's size. With page flipping a
// paint's replay skips the back page, and must still give the frame the back page gives.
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
        const QSize size(c.width, c.height);
        ClientImage direct_image(size);
        QPainterSurface direct(direct_image, size.expandedTo(QSize(1920, 1080)));
        OffscreenClient offscreen(c.width, c.height);
        PainterReplay painted(size);
        Surface* const surfaces[] = {&direct, &offscreen.surface(), &painted.recorder};
        for (Surface* s : surfaces) {
            s->create_surface(c.page_flip);
        }
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            for (Surface* s : surfaces) {
                avilo::testing::draw_scripted_frame(*s, frame);
                s->flip_page();
            }
            const QImage expected = direct_image.presented();
            QImage replayed(size, QImage::Format_RGB32);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    replayed.setPixel(x, y, offscreen.pixel(x, y));
                }
            }
            EXPECT_EQ(differing_pixels(replayed, expected), 0) << "offscreen client";
            EXPECT_EQ(differing_pixels(painted.target, expected), 0) << "painter of a paint";
        }
        for (Surface* s : surfaces) {
            s->release_surface();
        }
    }
}

}  // namespace
}  // namespace avilo::platform
