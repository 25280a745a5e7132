#include "window/program.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/controls_file.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/qt/question_box.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "recording/flight_file_sink.h"
#include "recording/flight_files.h"
#include "recording/flight_recorder.h"
#include "window/main_window.h"
#include "world/world.h"

namespace avilo {

int run_program(const std::string& replay_file) {
    // The class name of the window is the program's name; the desktop entry is avilowin.desktop.
    QGuiApplication::setApplicationName("AviloWin");
    QGuiApplication::setDesktopFileName("avilowin");
    // Closing the main window, by its close box, its window menu or "Exit", ends the loop with 0.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // The debug output stays on standard error.
    platform::Services& services = platform::services();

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

    window.show_and_start();
    const int exit_code = QApplication::exec();
    // The loop may end without a close event, and the devices go before the window: the
    // shut-down runs here while they are still there (once; a close has run it already), and
    // the services forget them before they go.
    window.shut_down();
    sink.close();
    platform::services() = platform::Services{};
    return exit_code;
}

}  // namespace avilo
