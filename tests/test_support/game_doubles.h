#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "controls/joystick.h"
#include "game/application.h"
#include "platform/joystick_device.h"
#include "platform/periodic_timer.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "test_support/platform_doubles.h"

namespace avilo::testing {

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("avilo_app_") + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" +
                 test->name());
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes the file and returns its full path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string file = (path_ / name).string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file;
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A timer that starts nothing: it records what it was asked into a log and hands out id 7,
// so a test fires the stored procedure itself.
class LoggingTimer final : public platform::PeriodicTimer {
public:
    explicit LoggingTimer(std::vector<std::string>& log) : log_(log) {}
    std::uint32_t set_event(std::uint32_t period_ms, platform::TimerProc proc, std::uintptr_t user) override {
        log_.push_back("set_event " + std::to_string(period_ms) + " " + std::to_string(user));
        this->proc = proc;
        this->user = user;
        return 7;
    }
    void kill_event(std::uint32_t id) override { log_.push_back("kill_event " + std::to_string(id)); }

    platform::TimerProc proc = nullptr;
    std::uintptr_t user = 0;

private:
    std::vector<std::string>& log_;
};

// A scripted joystick that writes each call into a log; the capabilities read also note the
// two joystick ranges in force at that moment.
class LoggingJoystick final : public platform::JoystickDevice {
public:
    explicit LoggingJoystick(std::vector<std::string>& log) : log_(log) {}
    void get_caps(platform::JoystickCaps& caps) override {
        log_.push_back("get_caps " + std::to_string(joystick_state.joy_x_range) + " " + std::to_string(joystick_state.joy_y_range));
        stick.get_caps(caps);
    }
    int get_position(platform::JoystickPosition& position) override {
        log_.push_back("get_position");
        return stick.get_position(position);
    }

    ScriptedJoystick stick;

private:
    std::vector<std::string>& log_;
};

// A character typed as the window types it: the command, then the minimise it asks for, whose
// size change a window system may report at once, on the same thread.
inline WindowRequest type_as_the_window(unsigned int character_code) {
    const WindowRequest request = char_command(character_code);
    if (request == WindowRequest::minimise) {
        size_command(true);
    }
    return request;
}

// A surface for threaded tests: it draws nothing, counts the pages flipped, notes any drawing
// after release_surface, and can hold the tick that makes the next drawing call until released.
class CountingSurface final : public platform::Surface {
public:
    std::atomic<int> flips{0};
    std::atomic<int> releases{0};
    std::atomic<int> calls_after_release{0};
    std::atomic<bool> held_tick_flipped{false};  // the held tick went on to flip its page
    std::atomic<bool> held_tick_done_at_release{false};

    // The next drawing call counts down `entered` and waits for `release`.
    void hold_next_tick(std::latch& entered, std::latch& release) {
        entered_ = &entered;
        release_ = &release;
        held_tick_flipped.store(false);
        armed_.store(true);
    }

    void create_surface(std::int32_t) override { releases.store(0); }
    void fit_to_client() override {}
    void select_colour(std::int32_t) override { note_drawing(); }
    void select_brush(std::int32_t) override { note_drawing(); }
    void select_fill_colour(std::int32_t) override {}
    void fill_screen() override { note_drawing(); }
    void draw_rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { note_drawing(); }
    void draw_polygon(std::int32_t, const ScreenPoint*) override { note_drawing(); }
    void draw_line(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { note_drawing(); }
    void draw_text(std::int32_t, std::int32_t, const char*) override { note_drawing(); }
    void flip_page() override {
        note_drawing();
        if (holding_) {
            holding_ = false;
            held_tick_flipped.store(true);
        }
        ++flips;
        flips.notify_all();
    }
    void release_surface() override {
        held_tick_done_at_release.store(held_tick_flipped.load());
        ++releases;
    }

    // Waits until at least `count` pages were flipped in all. The bound keeps a broken clock
    // from hanging the suite; it is not a measure of speed.
    bool wait_for_flips(int count) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (flips.load() < count) {
            if (std::chrono::steady_clock::now() > give_up) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

private:
    void note_drawing() {
        if (releases.load() != 0) {
            ++calls_after_release;
        }
        if (armed_.exchange(false)) {
            holding_ = true;  // only the timer thread draws, so this needs no lock
            entered_->count_down();
            release_->wait();
        }
    }

    std::atomic<bool> armed_{false};
    bool holding_ = false;
    std::latch* entered_ = nullptr;
    std::latch* release_ = nullptr;
};

// Installs the devices of a run of the real clock, with the debug output silenced.
inline void install_devices(platform::Surface& surface, platform::JoystickDevice& joystick,
                            platform::PeriodicTimer& timer, platform::QuestionBox& question) {
    platform::Services& services = platform::services();
    services.surface = &surface;
    services.joystick = &joystick;
    services.timer = &timer;
    services.question = &question;
    services.debug_output = [](const char*) {};
}

// Aborts the test program when a test has not finished within a generous bound, so a deadlock
// fails loudly instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound)
        : thread_([this, bound] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!finished_cv_.wait_for(lock, bound, [this] { return finished_; })) {
                  std::fputs("watchdog: the test did not finish; it is taken for deadlocked\n", stderr);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        finished_cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable finished_cv_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace avilo::testing
