#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "platform/display_list.h"
#include "platform/qt/offscreen_client.h"
#include "platform/qt/painter_drawing.h"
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

// The frames drawn straight onto an image by the painter drawing, with no list between, through
// one painter that stays open on it from frame to frame.
struct StraightDrawing {
    PainterDrawing drawing;
    QImage target;
    QPainter painter;

    explicit StraightDrawing(QSize size) : target(size, QImage::Format_RGB32) {
        target.fill(Qt::black);
        painter.begin(&target);
    }
    void create_surface(std::int32_t page_flip) {
        drawing.create_surface(page_flip);
        drawing.prepare(painter);
        drawing.map_logical_screen(painter, target.size());
        drawing.draw_with(&painter, target.size());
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

// Both ways of replaying: the offscreen client's, into its image at flip_page through a painter
// that stays open, and a paint's, with a painter of its own for each frame. Each must give the
// frames that the painter drawing gives when it draws them straight, with or without page
// flipping, and whatever the frames before left selected.
TEST(DisplayListReplayTest, ReplayedFramesMatchTheFramesDrawnStraight) {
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
        StraightDrawing straight(size);
        OffscreenClient offscreen(c.width, c.height);
        PainterReplay painted(size);
        straight.create_surface(c.page_flip);
        offscreen.surface().create_surface(c.page_flip);
        painted.recorder.create_surface(c.page_flip);
        Surface* const surfaces[] = {&straight.drawing, &offscreen.surface(), &painted.recorder};
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            for (Surface* s : surfaces) {
                avilo::testing::draw_scripted_frame(*s, frame);
                s->flip_page();
            }
            const QImage& expected = straight.target;
            QImage replayed(size, QImage::Format_RGB32);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    replayed.setPixel(x, y, offscreen.pixel(x, y));
                }
            }
            EXPECT_EQ(differing_pixels(replayed, expected), 0) << "offscreen client";
            EXPECT_EQ(differing_pixels(painted.target, expected), 0) << "painter of a paint";
        }
        straight.painter.end();
        for (Surface* s : surfaces) {
            s->release_surface();
        }
    }
}

}  // namespace
}  // namespace avilo::platform
