#include "window/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/qt/question_box.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "recording/flight_file_sink.h"
#include "recording/flight_files.h"
#include "recording/flight_recorder.h"
#include "window/end_signals.h"
#include "window/main_window.h"
#include "world/world.h"

namespace avilo {
namespace {

// The run whose shut-down the end of the process runs when it comes from inside the message
// loop: Qt calls exit() there once the display connection is lost, and exit() unwinds no stack.
struct RunInForce {
    MainWindow& window;
    FlightFileSink& sink;
    std::thread::id window_thread;
};
RunInForce* run_in_force = nullptr;

// The program's debug texts ("Creation", "Start Application") are for a developer who asks for
// them: they are the debug messages of the logging category "avilo", which are off unless
// QT_LOGGING_RULES=avilo.debug=true turns them on, and are then written as they are, one a line,
// to standard error.
Q_LOGGING_CATEGORY(debug_category, "avilo", QtInfoMsg)

void write_debug_text(const char* text) {
    if (debug_category().isDebugEnabled()) {
        std::fputs(text, stderr);
    }
}

void shut_down_run_in_force() {
    RunInForce* run = std::exchange(run_in_force, nullptr);
    // From another thread the window thread still runs, and its objects are its own.
    if (run != nullptr && std::this_thread::get_id() == run->window_thread) {
        run->window.shut_down();
        run->sink.close();
    }
}

}  // namespace

int run_program(const std::string& replay_file) {
    int end_signal = 0;
    const int exit_code = run_window(replay_file, end_signal);
    // The run's objects are gone, their files closed; the signal that ended it ends the process.
    if (end_signal != 0) {
        end_by_signal(end_signal);
    }
    return exit_code;
}

int run_window(const std::string& replay_file, int& end_signal) {
    // The class name of the window is the program's name; the desktop entry is avilowin.desktop.
    QGuiApplication::setApplicationName("AviloWin");
    QGuiApplication::setDesktopFileName("avilowin");
    // Closing the main window, by its close box, its window menu or "Exit", ends the loop with 0.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    platform::Services& services = platform::services();
    services.debug_output = write_debug_text;

    MainWindow window;

    // The controls file is read once here; without one every joystick reads as it always did.
    // The set-up dialog reads it again for its notes and writes it.
    platform::SdlJoystick joystick;
    const std::string controls_path = platform::controls_file_path();
    joystick.set_controls(platform::read_controls_file(controls_path).controls);
    window.set_controls_path(controls_path);
    // Every flight is recorded, from the start-up on.
    FlightFileSink sink(flights_folder(), std::time(nullptr));
    FlightRecorder recorder(sink);
    recording_hooks.recorder = &recorder;
    window.set_recording(&recorder, &sink);
    window.set_replay_file(replay_file);
    platform::ThreadTimer timer;
    platform::QMessageBoxQuestion question(&window);
    services.surface = &window.frames().surface();
    services.joystick = &joystick;
    services.timer = &timer;
    services.question = &question;
    services.controllers = &joystick;

    // A signal ends the loop, and the run then shuts down as after any other end of the loop.
    EndSignals ending([&window](int) { window.request_end(); });
    // The exit handler is registered after the application object and the globals that the
    // shut-down uses are made, so that exit runs it before their destructors; the tick lock,
    // made on its first use, is made here first for the same reason.
    tick_mutex();
    static const bool registered = std::atexit(shut_down_run_in_force) == 0;
    RunInForce in_force{window, sink, std::this_thread::get_id()};
    if (registered) {
        run_in_force = &in_force;
    }

    window.show_and_start();
    const int exit_code = QApplication::exec();
    run_in_force = nullptr;
    // The loop may end without a close event, and the devices go before the window: the
    // shut-down runs here while they are still there (once; a close has run it already), and
    // the services forget them before they go.
    window.shut_down();
    sink.close();
    platform::services() = platform::Services{};
    end_signal = caught_end_signal();
    return exit_code;
}

}  // namespace avilo
