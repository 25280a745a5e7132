#include "test_support/scripted_frames.h"

namespace avilo::testing {

// Frames that carry state from one to the next: the later frames draw with the pen, brush and
// fill colour the first left. Every frame covers the screen, as the program's frames do: what a
// frame leaves untouched would show whichever older frame its pixels held.
void draw_scripted_frame(platform::Surface& s, int frame) {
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
        s.fill_screen();
        s.select_colour(4);
        s.draw_rectangle(-50, -50, 80, 60);
        s.draw_line(320, 0, 320, 350);
        break;
    }
}

}  // namespace avilo::testing
