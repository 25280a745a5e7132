#include "platform/services.h"

#include <cstdio>

namespace avilo::platform {
namespace {

class NoSurface final : public Surface {
public:
    void create_surface(std::int32_t) override {}
    void fit_to_client() override {}
    void select_colour(std::int32_t) override {}
    void select_brush(std::int32_t) override {}
    void select_fill_colour(std::int32_t) override {}
    void fill_screen() override {}
    void draw_rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void draw_polygon(std::int32_t, const ScreenPoint*) override {}
    void draw_line(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void draw_text(std::int32_t, std::int32_t, const char*) override {}
    void flip_page() override {}
    void release_surface() override {}
};

class NoJoystick final : public JoystickDevice {
public:
    // Leaves the caps as passed in, so the caller must set them beforehand.
    void get_caps(JoystickCaps&) override {}
    // Nonzero means the read failed; the position is left unwritten.
    int get_position(JoystickPosition&) override { return 1; }
};

class NoTimer final : public PeriodicTimer {
public:
    // 0 reports the refusal; the callback is never run.
    std::uint32_t set_event(std::uint32_t, TimerProc, std::uintptr_t) override { return 0; }
    void kill_event(std::uint32_t) override {}
};

NoSurface no_surface;
NoJoystick no_joystick;
NoTimer no_timer;
Services installed;

}  // namespace

Services& services() { return installed; }

Surface& surface() { return installed.surface ? *installed.surface : no_surface; }

JoystickDevice& joystick() { return installed.joystick ? *installed.joystick : no_joystick; }

PeriodicTimer& timer() { return installed.timer ? *installed.timer : no_timer; }

Answer ask_yes_no(const char* text, const char* caption, const char* detail) {
    if (installed.question == nullptr) {
        return Answer::yes;
    }
    // A null detail takes the plain question, so ask_yes_no_with_detail is never handed null from
    // here.
    return detail != nullptr ? installed.question->ask_yes_no_with_detail(text, caption, detail)
                             : installed.question->ask_yes_no(text, caption);
}

void debug_output(const char* text) {
    if (installed.debug_output) {
        installed.debug_output(text);
    } else {
        // fputs adds no line break, so the text must carry its own.
        std::fputs(text, stderr);
    }
}

}  // namespace avilo::platform
