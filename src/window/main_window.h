#pragma once

#include <QEvent>
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/controller_devices.h"
#include "platform/qt/window_frames.h"
#include "window/flight_pause.h"
#include "window/window_sound.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QTimer;

namespace avilo {

class FlightFileSink;
class FlightRecorder;
class FlightReplay;
class StatusLabel;
struct Recording;

// The menu's commands.
inline constexpr int exit_command_id = 40002;
inline constexpr int restart_command_id = 40003;
inline constexpr int joystick_setup_command_id = 40004;
inline constexpr int keys_command_id = 40005;
inline constexpr int open_plane_command_id = 40006;
inline constexpr int replay_flight_command_id = 40007;
inline constexpr int save_flight_command_id = 40008;
inline constexpr int pause_command_id = 40009;
inline constexpr int about_command_id = 65535;
inline constexpr int about_program_command_id = 40010;  // Help > About AviloWin
// The View menu's commands.
inline constexpr int full_screen_command_id = 40020;
inline constexpr int auto_zoom_command_id = 40021;
inline constexpr int show_thermals_command_id = 40022;
// The Flight menu's Air dialog.
inline constexpr int air_command_id = 40011;
// The Sound menu's commands.
inline constexpr int sound_command_id = 40030;
inline constexpr int mute_command_id = 40031;
inline constexpr int volume_command_id = 40032;
inline constexpr int engine_sound_command_id = 40033;
inline constexpr int airflow_sound_command_id = 40034;
inline constexpr int variometer_sound_command_id = 40035;

// The private start message that the window posts itself once it is shown. The number is that
// of the message on the original platform; it lies in Qt's range of user event types.
inline constexpr QEvent::Type start_message = static_cast<QEvent::Type>(1025);

// The one main window, "AviloWin": the menu, the client area that shows the latest frame, the
// status bar under it, the keys, the size handling and the start-up and shut-down sequences.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // Creation: the debug text "Creation\n", then the About dialog as a splash that closes
    // itself after one second. The window is still hidden when this returns.
    MainWindow();
    ~MainWindow() override;

    platform::WindowFrames& frames() { return frames_; }
    QWidget* client_view() { return client_view_; }

    // Shows the window and posts it the start message, which runs the start-up sequence.
    void show_and_start();

    // The controls file that the joystick set-up dialog reads and writes; empty saves nothing.
    void set_controls_path(std::string path) { controls_path_ = std::move(path); }

    // The run's flight recorder and the sink that writes its file; the start-up begins the
    // recording. Without them nothing is recorded. Set before show_and_start.
    void set_recording(FlightRecorder* recorder, FlightFileSink* sink) {
        recorder_ = recorder;
        sink_ = sink;
    }

    // A recorded flight that the start-up replays instead of flying the settings' plane
    // (--replay); when it cannot be read, a message says why and the start-up flies as ever.
    void set_replay_file(std::string path) { replay_file_ = std::move(path); }

    // The plane file that the status bar names: call it on the window thread right after each
    // load_aircraft(name) has returned, with the name that was handed to the load (as the user
    // gave it). When that file could not be opened and the user chose the default aircraft, the
    // bar names the built-in trainer. Start-up calls it with the settings' plane file.
    void set_plane_in_use(const std::string& shown_name);

    // How often the status bar looks at the facts that the ticks publish.
    static constexpr int status_refresh_ms = 250;
    // How often the buttons of the device in use are looked at for the functions they work.
    static constexpr int switch_poll_ms = 20;
    // How long a note of the devices (a device plugged in, a trim) stays in the status bar.
    static constexpr int device_note_ms = 4000;
    // How often the devices are listed, to find one plugged in.
    static constexpr int device_look_ms = 1000;
    // How long after the last trim key the trims are saved.
    static constexpr int trim_save_ms = 1000;

    // The sound, for a test to see whether its device is paused.
    const WindowSound& sound() const { return sound_; }

    // How many times the buttons of a device in use have been read, for a test to wait on.
    std::uint64_t switch_reads() const { return switch_reads_; }
    // And how many times the devices have been listed to find one plugged in.
    std::uint64_t device_looks() const { return device_looks_; }

    // One menu command; a command without a row is ignored.
    void on_command(int command);

    // The shut-down sequence, run once: by the close event, by the program when its message loop
    // ends without one, and from inside the loop when the process ends there (Qt calls exit()
    // once the display connection is lost).
    void shut_down();

    // The program is to end without a close (a signal): the message loop, and any dialog's loop
    // within it, ends, and what the start-up still had to do is left undone. The program then
    // runs the shut-down once the loop has returned, with the tick lock free.
    void request_end();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void add_command(QWidget* menu, const char* text, int command);
    void add_help_menu_and_shortcuts();
    // The View menu: full screen, the automatic zoom, the thermals' training aid, and the size the
    // window opens with.
    void add_view_menu();
    void fit_opening_size();
    void view_command(int command);
    void show_view_state();
    // The end of the program when the pilot declines the default aircraft: at once, with 0, the
    // recording that ended before the loading written whole; by the signal instead when one
    // asked for the end (a question then answers No by itself).
    [[noreturn]] void end_at_once();
    // A character the pilot typed: its command, then what it asks of the window.
    void type(unsigned int character_code);
    void client_resized();
    void open_plane();
    void replay_flight();
    bool start_replay(const QString& file);
    // The pilot's own change to the flight (a restart, a key, the zoom, the air, another plane)
    // takes over from a replay that runs first: the recording has changes of its own.
    void take_over_replay();
    bool replay_running() const;
    void save_flight();
    void add_status_bar();
    void refresh_status();
    void show_details(const QString& text);  // a status text that its label cuts, whole
    const std::string* device_in_use_name();
    // The device in use as the devices list it, or null when none is plugged in or there are no
    // devices; looked up again only when another one has come into use.
    const platform::ControllerInfo* device_in_use_info();
    // A character of the pilot's, from the keyboard or a switch: while a replay flies only the
    // pause and the take-over act; else the trim keys trim and every other goes to type().
    void pilot_key(unsigned int character_code);
    // The trim keys: the trim of the device in use moves a step, through the recorded set-up.
    void trim_key(char key);
    void save_trims();
    // The functions worked by the buttons of the device in use, on each press.
    void poll_switches();
    // Devices plugged in since the last look: one that the set-up names, or the only one, flies
    // when the joystick is off for want of a device, and the bar says how to switch to another.
    void look_for_new_devices();
    // A device plugged in: it flies, as "j" switches it on, when the joystick is off for want of
    // one and the set-up names it or it is the only one; the bar says so, or how to choose it.
    void take_up_device(const platform::ControllerInfo& info, std::size_t devices_plugged_in);
    void show_device_note(const std::string& text);
    // What the devices say: what holds the throttle, and a note (a device plugged in, a trim, a
    // throttle open without a set-up, the low rates); each empty when there is none.
    struct DeviceTexts {
        std::string urgent;
        std::string note;
    };
    DeviceTexts device_status_texts(bool joystick_on);
    // The Flight menu and the pause: P and Flight > Pause hold the flight and let it go on, and
    // each of the program's own modal dialogs holds it while it is open.
    void add_flight_menu();
    void toggle_pause();
    void run_dialog_command(int command);
    // The Sound menu (sound_menu.cpp): the sound on or off, mute, the volume and the voices. Each
    // change but mute's is kept in the user's settings file; a save that fails is a note.
    void add_sound_menu();
    void sound_command(int command);
    void change_sound(const SoundSettings& settings);
    // The sound once the flight flies, with the settings the settings files give.
    void begin_sound();
    // The device pauses whenever the flight is held: minimised, paused or under a dialog.
    void hold_sound();
    void show_sound_state();

    platform::WindowFrames frames_;
    QWidget* client_view_;
    std::string controls_path_;
    QAction* full_screen_action_ = nullptr;
    QAction* auto_zoom_action_ = nullptr;
    QAction* show_thermals_action_ = nullptr;  // View > Show thermals, a view option of the pilot's
    StatusLabel* flight_status_;    // crashed, paused or stopped
    // What holds the throttle, a note of the devices, a tick slower than its period or one of
    // minutes to come, or the first keys to press.
    StatusLabel* tick_status_;
    StatusLabel* plane_status_;     // the plane file in use
    StatusLabel* controls_status_;  // the keyboard or the joystick's name
    StatusLabel* replay_status_;    // the replay's state, or why the run is not recorded
    StatusLabel* air_status_;       // the wind and the thermals, shown only while the air moves
    StatusLabel* sound_status_;     // why there is no sound, or why its settings were not saved
    FlightRecorder* recorder_ = nullptr;
    FlightFileSink* sink_ = nullptr;
    std::string replay_file_;              // --replay
    std::unique_ptr<Recording> recording_;  // the replayed recording, while its replay stays
    std::unique_ptr<FlightReplay> replay_;
    std::string replay_name_;              // the replayed file's name, as shown
    bool taken_over_ = false;              // the pilot took over from the replay
    // Once the pilot flies on from a replay, the replay's text stays until the next launch or
    // crash: whether the bar has seen the pilot fly on, and the launch count and the crash flag
    // it saw then.
    bool flown_on_seen_ = false;
    std::uint32_t flown_on_launches_ = 0;
    bool flown_on_crashed_ = false;
    std::int32_t named_instance_ = -1;  // the device whose name device_name_ holds
    std::string device_name_;
    platform::ControllerInfo device_info_;  // the device in use, of instance named_instance_
    // The switches: the device whose buttons were read last, its profile, the buttons then, and
    // whether its profile is to be found again (the controls or the plane changed).
    std::int32_t switch_instance_ = -1;
    platform::ControllerProfile switch_profile_;
    platform::ControllerInputs last_inputs_;
    bool switch_profile_stale_ = true;
    bool low_rate_held_ = false;
    std::uint64_t switch_reads_ = 0;
    std::uint64_t device_looks_ = 0;
    QTimer* switch_timer_ = nullptr;
    QTimer* trim_save_timer_ = nullptr;
    // The devices' note and the timer that ends it.
    std::string device_note_;
    QTimer* device_note_timer_ = nullptr;
    // The devices seen at the last look, by instance, once the start-up is done.
    std::vector<std::int32_t> known_devices_;
    bool devices_listed_ = false;
    bool started_ = false;    // the start message has run the start-up sequence
    bool start_up_done_ = false;  // and it has ended: the clock runs, or none can
    bool shut_down_ = false;  // the shut-down sequence has run; nothing starts afterwards
    bool ending_ = false;     // request_end: the loop is ending, and nothing more starts
    FlightPause pause_;
    QAction* pause_action_ = nullptr;  // Flight > Pause, checked while the pilot's pause holds
    WindowSound sound_;
    std::string sound_note_;  // why the Sound menu's last change was not saved, or empty
    QAction* sound_action_ = nullptr;
    QAction* mute_action_ = nullptr;
    QAction* engine_action_ = nullptr;
    QAction* airflow_action_ = nullptr;
    QAction* variometer_action_ = nullptr;
};

}  // namespace avilo
