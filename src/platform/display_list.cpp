/*
 * Records a frame's drawing calls into fixed arrays and later makes the same calls on another
 * surface. The recording surface turns each drawing call into a command in its current list, while
 * polygon points and text go into pools that the commands refer to by offset. Pen, brush and fill
 * are tracked beside the list, because each new list has to open with them. Ending a frame hands
 * the list to the callback, and recording continues in the list it returns.
 */
#include "platform/display_list.h"

#include <cstring>

namespace avilo::platform {

// Only the counters go back to zero. The arrays keep their old contents until new calls overwrite
// them, so pointers got from points() or text() must not be used past this call.
void DisplayList::clear() {
    commands_used_ = 0;
    points_used_ = 0;
    text_used_ = 0;
    dropped_ = 0;
}

void DisplayList::add(Op op, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    if (commands_used_ == command_capacity) {
        ++dropped_;
        return;
    }
    commands_[commands_used_++] = Command{op, a, b, c, d};
}

// A polygon without points keeps its count only when it is not positive, so that a replay
// never reads points that were not recorded; the painter drawing draws neither.
void DisplayList::add_polygon(std::int32_t count, const ScreenPoint* points) {
    const std::size_t n = points != nullptr && count > 0 ? static_cast<std::size_t>(count) : 0;
    // The command slot is checked before any points are copied, so a full list neither uses up
    // pool space nor counts the call twice through add. Comparing with the room left avoids a sum
    // that could overflow.
    if (commands_used_ == command_capacity || n > point_capacity - points_used_) {
        ++dropped_;
        return;
    }
    if (n > 0) {
        std::memcpy(points_ + points_used_, points, n * sizeof(ScreenPoint));
    }
    const auto first = static_cast<std::int32_t>(points_used_);
    points_used_ += n;
    // A count of 5 with null points is recorded as 0, while a count of -2 stays -2.
    add(Op::draw_polygon, n > 0 ? count : (count > 0 ? 0 : count), first);
}

void DisplayList::add_text(std::int32_t x, std::int32_t y, const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The extra one is for the terminator: with 8190 characters used, a one-character text still
    // fits and a two-character text is dropped. Null text is recorded as an empty string.
    if (commands_used_ == command_capacity || length + 1 > text_capacity - text_used_) {
        ++dropped_;
        return;
    }
    if (length > 0) {
        std::memcpy(text_ + text_used_, text, length);
    }
    text_[text_used_ + length] = '\0';
    const auto first = static_cast<std::int32_t>(text_used_);
    text_used_ += length + 1;
    add(Op::draw_text, x, y, first);
}

void replay(const DisplayList& list, Surface& surface) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DisplayList::Command& command = list[i];
        switch (command.op) {
        case DisplayList::Op::select_colour: surface.select_colour(command.a); break;
        case DisplayList::Op::select_brush: surface.select_brush(command.a); break;
        case DisplayList::Op::select_fill_colour: surface.select_fill_colour(command.a); break;
        case DisplayList::Op::fill_screen: surface.fill_screen(); break;
        case DisplayList::Op::draw_rectangle: surface.draw_rectangle(command.a, command.b, command.c, command.d); break;
        case DisplayList::Op::draw_polygon: surface.draw_polygon(command.a, list.points(command)); break;
        case DisplayList::Op::draw_line: surface.draw_line(command.a, command.b, command.c, command.d); break;
        case DisplayList::Op::draw_text: surface.draw_text(command.a, command.b, list.text(command)); break;
        }
    }
}

RecordingDisplaySurface::RecordingDisplaySurface(Surface* target, DisplayList& first, FrameDone frame_done,
                                                 void* context)
    : target_(target), list_(&first), frame_done_(frame_done), context_(context) {
    begin_list();
}

namespace {

bool is_colour(std::int32_t colour) { return colour >= 0 && colour < palette_size; }

}  // namespace

// The state is set again at the head of each list; on a surface already in that state the
// three calls change nothing. A fill colour never selected cannot be selected, and stays unset.
void RecordingDisplaySurface::begin_list() {
    list_->clear();
    // The pen must come before the brush, since selecting a colour sets both. With pen 4 and brush
    // 15, the opposite order would leave the brush at 4.
    list_->add(DisplayList::Op::select_colour, pen_);
    list_->add(DisplayList::Op::select_brush, brush_);
    if (fill_ >= 0) {
        list_->add(DisplayList::Op::select_fill_colour, fill_);
    }
}

void RecordingDisplaySurface::create_surface(std::int32_t page_flip) {
    if (target_ != nullptr) {
        target_->create_surface(page_flip);
    }
    pen_ = 0;
    brush_ = 15;
    fill_ = -1;
    // Starts the current list afresh, so calls recorded in it before the surface was created are
    // lost.
    begin_list();
}

void RecordingDisplaySurface::fit_to_client() {
    if (target_ != nullptr) {
        target_->fit_to_client();
    }
}

void RecordingDisplaySurface::select_colour(std::int32_t colour) {
    // An index outside the palette is still recorded, but the tracked state keeps its last valid
    // value for the next list's opening.
    if (is_colour(colour)) {
        pen_ = colour;
        brush_ = colour;
    }
    list_->add(DisplayList::Op::select_colour, colour);
}

void RecordingDisplaySurface::select_brush(std::int32_t colour) {
    if (is_colour(colour)) {
        brush_ = colour;
    }
    list_->add(DisplayList::Op::select_brush, colour);
}

void RecordingDisplaySurface::select_fill_colour(std::int32_t colour) {
    if (is_colour(colour)) {
        fill_ = colour;
    }
    list_->add(DisplayList::Op::select_fill_colour, colour);
}

void RecordingDisplaySurface::fill_screen() { list_->add(DisplayList::Op::fill_screen); }

void RecordingDisplaySurface::draw_rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                             std::int32_t bottom) {
    list_->add(DisplayList::Op::draw_rectangle, left, top, right, bottom);
}

void RecordingDisplaySurface::draw_polygon(std::int32_t count, const ScreenPoint* points) {
    list_->add_polygon(count, points);
}

void RecordingDisplaySurface::draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    list_->add(DisplayList::Op::draw_line, x1, y1, x2, y2);
}

void RecordingDisplaySurface::draw_text(std::int32_t x, std::int32_t y, const char* text) {
    list_->add_text(x, y, text);
}

void RecordingDisplaySurface::flip_page() {
    // The returned list is cleared at once, so it must not be null or still be in use by a reader.
    // If the callback returns the same list, it has to finish with the frame before returning.
    list_ = frame_done_(context_, *list_);
    begin_list();
}

void RecordingDisplaySurface::release_surface() {
    if (target_ != nullptr) {
        target_->release_surface();
    }
}

}  // namespace avilo::platform
