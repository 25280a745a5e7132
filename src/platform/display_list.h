#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

namespace avilo::platform {

// One frame's drawing as plain data: the drawing calls of a Surface in the order they were
// made, with the polygons' points and the texts' characters kept in pools of their own. Its
// capacity is fixed, so that recording a frame never allocates; a call that no longer fits is
// left out and counted, and the list is then incomplete.
class DisplayList {
public:
    enum class Op : std::uint8_t {
        select_colour,       // a = colour
        select_brush,        // a = colour
        select_fill_colour,  // a = colour
        fill_screen,
        draw_rectangle,      // a, b, c, d = left, top, right, bottom
        draw_polygon,        // a = count, b = first point in the pool
        draw_line,           // a, b, c, d = x1, y1, x2, y2
        draw_text,           // a, b = x, y; c = first character in the pool (nul-terminated)
    };
    struct Command {
        Op op;
        std::int32_t a, b, c, d;
    };

    static constexpr std::size_t command_capacity = 4096;
    static constexpr std::size_t point_capacity = 16384;
    static constexpr std::size_t text_capacity = 8192;

    void clear();
    void add(Op op, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0, std::int32_t d = 0);
    void add_polygon(std::int32_t count, const ScreenPoint* points);
    void add_text(std::int32_t x, std::int32_t y, const char* text);

    std::size_t size() const { return commands_used_; }
    const Command& operator[](std::size_t i) const { return commands_[i]; }
    const ScreenPoint* points(const Command& polygon) const { return points_ + polygon.b; }
    const char* text(const Command& text) const { return text_ + text.c; }
    // How many calls were left out for want of room since the last clear.
    std::size_t dropped() const { return dropped_; }

private:
    Command commands_[command_capacity];
    ScreenPoint points_[point_capacity];
    char text_[text_capacity];
    std::size_t commands_used_ = 0;
    std::size_t points_used_ = 0;
    std::size_t text_used_ = 0;
    std::size_t dropped_ = 0;
};

// Makes each of the list's calls on the surface, in order.
void replay(const DisplayList& list, Surface& surface);

// A surface that records each frame into a display list instead of drawing it. Every list
// opens with the pen, brush and fill colour in force when its frame began, so that a list drawn
// again, or on another surface, comes out the same whatever was drawn before it. flip_page ends
// the frame: the finished list goes to the frame-done callback and recording goes on in the
// list that callback gives back. Creating, fitting and releasing are passed on to the target,
// the surface that replays the lists, if there is one: the window replays them in its paint and
// has none.
class RecordingDisplaySurface final : public Surface {
public:
    // Called at the end of each frame with the finished list; returns the list to record the
    // next frame into, which may be the same one. It must not allocate or wait.
    using FrameDone = DisplayList* (*)(void* context, DisplayList& finished);

    RecordingDisplaySurface(Surface* target, DisplayList& first, FrameDone frame_done, void* context);

    void create_surface(std::int32_t page_flip) override;
    void fit_to_client() override;
    void select_colour(std::int32_t colour) override;
    void select_brush(std::int32_t colour) override;
    void select_fill_colour(std::int32_t colour) override;
    void fill_screen() override;
    void draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void draw_polygon(std::int32_t count, const ScreenPoint* points) override;
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void draw_text(std::int32_t x, std::int32_t y, const char* text) override;
    void flip_page() override;
    void release_surface() override;

private:
    void begin_list();

    Surface* target_;  // may be null
    DisplayList* list_;
    FrameDone frame_done_;
    void* context_;
    // The state a fresh surface starts with: a black pen, a white brush and no fill colour.
    std::int32_t pen_ = 0;
    std::int32_t brush_ = 15;
    std::int32_t fill_ = -1;
};

}  // namespace avilo::platform
