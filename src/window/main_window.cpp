#include "window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/ascii_case.h"
#include "game/application.h"
#include "game/file_locations.h"
#include "game/frame_clock.h"
#include "platform/atomic_file.h"
#include "platform/controller_devices.h"
#include "platform/controls_file.h"
#include "platform/services.h"
#include "recording/flight_file_sink.h"
#include "recording/flight_files.h"
#include "recording/flight_recorder.h"
#include "recording/flight_replay.h"
#include "recording/recording_file.h"
#include "recording/recording_text.h"
#include "recording/replay_commands.h"
#include "window/about_dialog.h"
#include "window/about_program_box.h"
#include "window/air_dialog.h"
#include "window/client_view.h"
#include "window/end_signals.h"
#include "window/file_dialogs.h"
#include "window/joystick_setup_dialog.h"
#include "window/keys_dialog.h"
#include "window/opening_size.h"
#include "window/status_label.h"
#include "window/status_texts.h"
#include "window/user_settings_file.h"
#include "window/volume_dialog.h"
#include "world/world.h"

namespace avilo {
namespace {

constexpr int escape_code = 27;

bool same_guid(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

void show_text(StatusLabel* label, const std::string& text) { label->show_text(QString::fromStdString(text)); }

// The large icon at its own 32 x 32 and the small one at the 16 x 16 the platform shows small
// icons at, so that each is picked where its size is asked for.
QIcon window_icon() {
    load_pictures();
    QIcon icon;
    icon.addPixmap(QPixmap(":/icon_large.png"));
    icon.addPixmap(QPixmap(":/icon_small.png").scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return icon;
}

}  // namespace

MainWindow::MainWindow() {
    setObjectName("AviloWin");
    setWindowTitle("AviloWin");
    setWindowIcon(window_icon());
    pause_.on_hold_change([this](bool) { hold_sound(); });

    QMenu* file_menu = menuBar()->addMenu("&File");
    add_command(file_menu, "&Open plane...", open_plane_command_id);
    add_command(file_menu, "Re&play flight...", replay_flight_command_id);
    add_command(file_menu, "&Save flight as...", save_flight_command_id);
    add_command(file_menu, "&Restart", restart_command_id);
    add_command(file_menu, "E&xit", exit_command_id);
    QMenu* controls_menu = menuBar()->addMenu("&Controls");
    add_command(controls_menu, "&Joystick set-up...", joystick_setup_command_id);
    add_command(controls_menu, "&Keys...", keys_command_id);
    add_flight_menu();
    add_view_menu();
    add_sound_menu();
    add_command(menuBar(), "&About", about_command_id);
    add_help_menu_and_shortcuts();

    auto* view = new ClientView(this, frames_, [this] {
        if (!isMinimized()) {
            client_resized();
        }
    });
    client_view_ = view;
    setCentralWidget(client_view_);
    add_status_bar();
    show_sound_state();
    fit_opening_size();

    // Called on the timer thread after each recorded frame: the repaint is asked for without
    // waiting for the window thread, so a tick does not depend on the message loop.
    frames_.set_frame_ready([view] { view->notice_frame(); });

    platform::debug_output("Creation\n");
    show_about_dialog(this, true);
}

MainWindow::~MainWindow() {
    shut_down();
    // The clock has stopped; no frame is recorded after the view and its eventfd are gone.
    frames_.set_frame_ready(nullptr);
}

void MainWindow::add_status_bar() {
    QStatusBar* bar = statusBar();
    const auto add_label = [this](const char* name) {
        auto* label = new StatusLabel(this);
        label->setObjectName(name);
        // A long text is cut off rather than widening the window, whose size is the picture's;
        // the label then shows it whole as its tooltip, and in a box when clicked.
        label->setMinimumWidth(1);
        label->setContentsMargins(6, 0, 6, 0);
        label->on_details([this](const QString& text) { show_details(text); });
        return label;
    };
    flight_status_ = add_label("flight_status");
    tick_status_ = add_label("tick_status");
    plane_status_ = add_label("plane_status");
    controls_status_ = add_label("controls_status");
    replay_status_ = add_label("replay_status");
    air_status_ = add_label("air_status");
    sound_status_ = add_label("sound_status");
    bar->addWidget(flight_status_);
    bar->addWidget(replay_status_);
    bar->addWidget(tick_status_, 1);
    // In still air the label is hidden, so that the bar is laid out as it always was.
    air_status_->hide();
    sound_status_->hide();
    bar->addPermanentWidget(sound_status_);
    bar->addPermanentWidget(air_status_);
    bar->addPermanentWidget(plane_status_);
    bar->addPermanentWidget(controls_status_);
    // The bar's height is fixed at that of a line of text, so that no text ever changes the size
    // of the client area above it.
    controls_status_->setText(keyboard_text);
    bar->setFixedHeight(bar->sizeHint().height());

    auto* refresh = new QTimer(this);
    connect(refresh, &QTimer::timeout, this, &MainWindow::refresh_status);
    refresh->start(status_refresh_ms);

    device_note_timer_ = new QTimer(this);
    device_note_timer_->setSingleShot(true);
    connect(device_note_timer_, &QTimer::timeout, this, [this] {
        device_note_.clear();
        refresh_status();
    });
    trim_save_timer_ = new QTimer(this);
    trim_save_timer_->setSingleShot(true);
    connect(trim_save_timer_, &QTimer::timeout, this, &MainWindow::save_trims);
    switch_timer_ = new QTimer(this);
    connect(switch_timer_, &QTimer::timeout, this, &MainWindow::poll_switches);
    switch_timer_->start(switch_poll_ms);
    auto* device_look = new QTimer(this);
    connect(device_look, &QTimer::timeout, this, [this] {
        if (start_up_done_ && !shut_down_ && !ending_) {
            look_for_new_devices();
        }
    });
    device_look->start(device_look_ms);
}

void MainWindow::show_details(const QString& text) {
    const FlightPause::DialogHold hold(pause_);
    QMessageBox box(QMessageBox::Information, "Details", text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::set_plane_in_use(const std::string& shown_name) {
    // The file's name, and its whole path (of an installed program's shipped plane, say) as the
    // tooltip.
    const std::string text = plane_in_use_text(shown_name);
    const std::string name = plane_file_name(text);
    plane_status_->show_text(QString::fromStdString(name), name != text ? QString::fromStdString(text) : QString());
}

const std::string* MainWindow::device_in_use_name() {
    if (platform::services().controllers == nullptr) {
        static const std::string unnamed = "Joystick";
        return &unnamed;
    }
    const platform::ControllerInfo* info = device_in_use_info();
    return info != nullptr ? &device_name_ : nullptr;
}

const platform::ControllerInfo* MainWindow::device_in_use_info() {
    platform::ControllerDevices* devices = platform::services().controllers;
    if (devices == nullptr) {
        return nullptr;
    }
    const std::int32_t instance = devices->controller_in_use();
    if (instance < 0) {
        return nullptr;
    }
    // The devices are listed, which asks SDL about each of them, only when another one has come
    // into use, not at every refresh.
    if (instance != named_instance_) {
        named_instance_ = instance;
        device_info_ = platform::ControllerInfo{};
        device_info_.instance = instance;
        for (const platform::ControllerInfo& info : devices->list_controllers()) {
            if (info.instance == instance) {
                device_info_ = info;
            }
        }
        device_name_ = device_info_.name.empty() ? std::string("Joystick") : device_info_.name;
    }
    return &device_info_;
}

MainWindow::DeviceTexts MainWindow::device_status_texts(bool joystick_on) {
    platform::ControllerDevices* devices = platform::services().controllers;
    const platform::ControllerStatus status =
        devices != nullptr && joystick_on ? devices->controller_status() : platform::ControllerStatus{};
    DeviceTexts texts;
    // The device that went keeps the name it had in use.
    if (status.failsafe) {
        texts.urgent = throttle_failsafe_text(true, device_name_.empty() ? std::string("Joystick") : device_name_);
    } else if (status.throttle_held) {
        texts.urgent = throttle_held_text(status.throttle_percent);
    }
    if (!device_note_.empty()) {
        texts.note = device_note_;
    } else if (status.open_without_set_up) {
        texts.note = throttle_open_without_set_up_text(status.throttle_percent);
    } else if (low_rate_held_ && joystick_on) {
        texts.note = low_rates_text;
    }
    return texts;
}

void MainWindow::show_device_note(const std::string& text) {
    device_note_ = text;
    device_note_timer_->start(device_note_ms);
    refresh_status();
}

// The buttons are read on the window thread, apart from the tick, and each press works its
// function through the path of its key or menu command, so that a recording holds it as such.
void MainWindow::poll_switches() {
    platform::ControllerDevices* devices = platform::services().controllers;
    if (devices == nullptr || !start_up_done_ || shut_down_ || ending_ || pause_.dialog_open()) {
        return;
    }
    const platform::ControllerInfo* info = device_in_use_info();
    if (info == nullptr) {
        switch_instance_ = -1;
        low_rate_held_ = false;
        return;
    }
    platform::ControllerInputs inputs;
    if (!devices->read_controller(info->instance, inputs)) {
        return;
    }
    ++switch_reads_;
    // A device that comes into use, or another profile, starts from the buttons as they are: a
    // switch already on is no press.
    if (info->instance != switch_instance_ || switch_profile_stale_) {
        const std::string plane = plane_file_name(plane_choice.plane_in_use);
        switch_profile_ =
            platform::profile_for_device(devices->controls(), info->guid, info->gamepad, info->twin_index, plane);
        switch_instance_ = info->instance;
        switch_profile_stale_ = false;
        last_inputs_ = inputs;
    }
    const auto pressed = [&](std::int32_t button) {
        return platform::button_held(button, inputs) && !platform::button_held(button, last_inputs_);
    };
    const platform::ControllerProfile& p = switch_profile_;
    const bool restart = pressed(p.restart_button);
    const bool pause = pressed(p.pause_button);
    const bool joystick = pressed(p.joystick_button);
    const bool throttle = pressed(p.throttle_button);
    const bool take_over = pressed(p.take_over_button);
    const bool low_rate = platform::button_held(p.low_rate_button, inputs);
    last_inputs_ = inputs;
    if (low_rate != low_rate_held_) {
        low_rate_held_ = low_rate;
        refresh_status();
    }
    if (take_over && replay_running()) {
        pilot_key(take_over_key);
    }
    if (restart) {
        on_command(restart_command_id);
    }
    if (joystick) {
        pilot_key('j');
    }
    if (throttle) {
        pilot_key('t');
    }
    if (pause) {
        pilot_key(static_cast<unsigned char>(pause_key));
    }
}

void MainWindow::pilot_key(unsigned int character_code) {
    const char lower = ascii_lower(static_cast<char>(character_code & 0xFFu));
    if (replay_running()) {
        if (lower == pause_key) {
            toggle_pause();
        } else if (character_code == take_over_key) {
            take_over_replay();
            refresh_status();
        }
        return;
    }
    if (lower == aileron_trim_left_key || lower == aileron_trim_right_key || lower == elevator_trim_up_key ||
        lower == elevator_trim_down_key) {
        trim_key(lower);
        return;
    }
    type(character_code);
}

void MainWindow::trim_key(char key) {
    platform::ControllerDevices* devices = platform::services().controllers;
    const bool joystick_on = frame_clock.facts.joystick_on.load(std::memory_order_relaxed);
    const platform::ControllerInfo* info = joystick_on ? device_in_use_info() : nullptr;
    if (devices == nullptr || info == nullptr) {
        show_device_note(trim_without_joystick_text);
        return;
    }
    // The trim goes into the device's own section for this plane or every plane, whichever reads
    // it; a device without one gets one, made from the profile it is read with.
    platform::ControlsFile controls = devices->controls();
    const std::string plane = plane_file_name(plane_choice.plane_in_use);
    const platform::ControllerSection* in_force =
        platform::find_device_section(controls, info->guid, info->twin_index, plane);
    std::size_t own = controls.devices.size();
    if (in_force != nullptr && in_force->index == info->twin_index) {
        own = static_cast<std::size_t>(in_force - controls.devices.data());
    } else {
        const platform::ControllerProfile profile =
            platform::profile_for_device(controls, info->guid, info->gamepad, info->twin_index, plane);
        controls.devices.emplace_back(info->guid, info->name, profile, info->twin_index);
    }
    const bool aileron = key == aileron_trim_left_key || key == aileron_trim_right_key;
    platform::AxisSource& source = aileron ? controls.devices[own].profile.aileron : controls.devices[own].profile.elevator;
    // Right and up raise the raw reading, as the stick does, unless the control is reversed.
    int step = key == aileron_trim_right_key || key == elevator_trim_up_key ? trim_step_thousandths : -trim_step_thousandths;
    if (source.reverse) {
        step = -step;
    }
    source.trim = std::clamp(source.trim + step, -1000, 1000);
    const std::int32_t trim = source.trim;
    take_over_replay();
    controls_command(*devices, controls);
    switch_profile_stale_ = true;
    trim_save_timer_->start(trim_save_ms);
    show_device_note(trim_text(aileron ? "Aileron" : "Elevator", trim));
}

void MainWindow::save_trims() {
    trim_save_timer_->stop();
    platform::ControllerDevices* devices = platform::services().controllers;
    if (controls_path_.empty() || devices == nullptr) {
        return;
    }
    std::string error;
    if (!platform::write_controls_file(controls_path_, devices->controls(), error)) {
        show_device_note(trims_not_saved_text(error));
    }
}

void MainWindow::look_for_new_devices() {
    platform::ControllerDevices* devices = platform::services().controllers;
    if (devices == nullptr) {
        return;
    }
    const std::vector<platform::ControllerInfo> listed = devices->list_controllers();
    ++device_looks_;
    std::vector<std::int32_t> now;
    std::vector<const platform::ControllerInfo*> appeared;
    for (const platform::ControllerInfo& info : listed) {
        now.push_back(info.instance);
        if (std::find(known_devices_.begin(), known_devices_.end(), info.instance) == known_devices_.end()) {
            appeared.push_back(&info);
        }
    }
    known_devices_ = now;
    // The devices at start-up are no news, nor those the set-up dialog showed while it was open.
    if (!devices_listed_ || pause_.dialog_open()) {
        devices_listed_ = true;
        return;
    }
    for (const platform::ControllerInfo* info : appeared) {
        take_up_device(*info, listed.size());
    }
}

void MainWindow::take_up_device(const platform::ControllerInfo& info, std::size_t devices_plugged_in) {
    platform::ControllerDevices* devices = platform::services().controllers;
    const platform::ControlsFile controls = devices->controls();
    const std::string plane = plane_file_name(plane_choice.plane_in_use);
    const bool named = (!controls.device.empty() && same_guid(controls.device, info.guid) &&
                        controls.device_index == info.twin_index) ||
                       platform::find_device_section(controls, info.guid, info.twin_index, plane) != nullptr;
    if (!replay_running() && joystick_missing() && (named || devices_plugged_in == 1)) {
        pilot_key('j');
    }
    const bool flying = frame_clock.facts.joystick_on.load(std::memory_order_relaxed) &&
                        devices->controller_in_use() == info.instance;
    show_device_note(plugged_in_text(info.name.empty() ? std::string("Joystick") : info.name, flying));
}

void MainWindow::refresh_status() {
    const FrameFacts& facts = frame_clock.facts;
    constexpr auto relaxed = std::memory_order_relaxed;
    const std::int32_t period_ms = facts.period_ms.load(relaxed);
    // Only once the start-up is done: until then no clock runs yet, and its dialogs are in front.
    const bool stopped = start_up_done_ && !shut_down_ && period_ms == 0;
    const bool crashed = facts.crashed.load(relaxed);
    const bool minimised = frame_clock.frame_paused.load(relaxed) != 0;
    const bool airborne = facts.airborne.load(relaxed);
    const bool pilot_paused = pause_.pilot_paused() && !minimised && !stopped;
    show_text(flight_status_, pilot_paused ? std::string(pilot_paused_status_text)
                                           : flight_status_text(crashed, minimised, stopped, airborne));
    const bool joystick_on = facts.joystick_on.load(relaxed);
    // What holds the throttle comes first, then the ticks' note, the devices' note, and the first
    // keys to press while the pilot's keys fly a model on the ground.
    const DeviceTexts device = start_up_done_ && !shut_down_ ? device_status_texts(joystick_on) : DeviceTexts{};
    std::string tick_text = device.urgent;
    if (tick_text.empty()) {
        tick_text = tick_status_text(period_ms, facts.tick_micros.load(relaxed), flight_settings.moves_per_frame);
    }
    if (tick_text.empty()) {
        tick_text = device.note;
    }
    if (tick_text.empty() && start_up_done_ && !replay_running() && !pilot_paused) {
        tick_text = first_keys_status_text(crashed, minimised, stopped, airborne);
    }
    show_text(tick_status_, tick_text);
    show_text(controls_status_, controls_in_use_text(joystick_on, joystick_on ? device_in_use_name() : nullptr));

    ReplayShown shown = ReplayShown::none;
    std::uint32_t difference = 0;
    if (replay_ != nullptr) {
        if (const std::optional<std::uint32_t> tick = replay_->first_difference()) {
            shown = ReplayShown::differs;
            difference = *tick;
            if (replay_running()) {
                take_over_command(*replay_);  // a replay that differs stops there
            }
        } else if (replay_running()) {
            shown = ReplayShown::replaying;
            flown_on_seen_ = false;
        } else {
            shown = taken_over_ ? ReplayShown::taken_over : ReplayShown::ended;
            const std::uint32_t launches = facts.launches.load(relaxed);
            if (!flown_on_seen_) {
                flown_on_seen_ = true;
                flown_on_launches_ = launches;
                flown_on_crashed_ = crashed;
            } else if (launches != flown_on_launches_ || (crashed && !flown_on_crashed_)) {
                shown = ReplayShown::none;
            }
        }
    }
    std::string problem = sink_ != nullptr ? sink_->problem() : std::string();
    if (problem.empty() && recorder_ != nullptr && recorder_->ended_at_limit()) {
        problem = recorder_->ticks() == 0 ? tick_beyond_recording_note(flight_settings.moves_per_frame)
                                          : std::string(recording_limit_note);
    }
    show_text(replay_status_, replay_status_text(shown, replay_name_, difference, problem));
    const std::string air = air_status_text(facts.wind_speed.load(relaxed), facts.wind_from.load(relaxed),
                                            facts.gusts.load(relaxed), facts.thermals.load(relaxed));
    show_text(air_status_, air);
    air_status_->setVisible(!air.empty());
    show_view_state();
    show_sound_state();
}

void MainWindow::add_command(QWidget* menu, const char* text, int command) {
    auto* action = new QAction(text, menu);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { on_command(command); });
    menu->addAction(action);
}

// The Help menu, after the menus of the flight, and the menus' shortcuts. Ctrl+O, Ctrl+Shift+S,
// Ctrl+R and Ctrl+Q are shortcuts of the window; I only shows the key that restarts in the
// flight, which stays the flight's key: the shortcut answers only while the menu itself has the
// keyboard, so the key press still reaches the flight (and a replay) as before.
void MainWindow::add_help_menu_and_shortcuts() {
    QMenu* help_menu = menuBar()->addMenu("&Help");
    add_command(help_menu, "&About AviloWin", about_program_command_id);
    const struct {
        int command;
        const char* keys;
        bool window_shortcut;
    } shortcuts[] = {
        {open_plane_command_id, "Ctrl+O", true},
        {replay_flight_command_id, "Ctrl+R", true},
        {save_flight_command_id, "Ctrl+Shift+S", true},
        {restart_command_id, "I", false},
        {exit_command_id, "Ctrl+Q", true},
    };
    for (QAction* action : findChildren<QAction*>()) {
        for (const auto& shortcut : shortcuts) {
            if (action->data().toInt() == shortcut.command && action->menu() == nullptr) {
                action->setShortcut(QKeySequence(QString::fromLatin1(shortcut.keys)));
                action->setShortcutContext(shortcut.window_shortcut ? Qt::WindowShortcut : Qt::WidgetShortcut);
            }
        }
    }
}

void MainWindow::show_and_start() {
    show();
    QCoreApplication::postEvent(this, new QEvent(start_message));
}

void MainWindow::on_command(int command) {
    switch (command) {
    case replay_flight_command_id:
    case save_flight_command_id:
    case joystick_setup_command_id:
    case keys_command_id:
    case open_plane_command_id:
    case about_program_command_id:
    case air_command_id:
        run_dialog_command(command);
        break;
    case pause_command_id:
        toggle_pause();
        break;
    case exit_command_id:
        close();
        break;
    case restart_command_id:
        // A restart of the pilot's own ends a replay first: the recording has restarts of its own.
        take_over_replay();
        restart_command();
        break;
    case sound_command_id:
    case mute_command_id:
    case engine_sound_command_id:
    case airflow_sound_command_id:
    case variometer_sound_command_id:
        sound_command(command);
        break;
    case volume_command_id:
        run_dialog_command(command);
        break;
    case about_command_id:
        // Modal on the window thread; the ticks go on behind it on the timer thread.
        show_about_dialog(this, false);
        break;
    case full_screen_command_id:
    case auto_zoom_command_id:
    case show_thermals_command_id:
        view_command(command);
        break;
    default:
        break;
    }
}

void MainWindow::add_view_menu() {
    QMenu* view_menu = menuBar()->addMenu("&View");
    full_screen_action_ = new QAction("&Full screen", view_menu);
    full_screen_action_->setCheckable(true);
    full_screen_action_->setShortcut(Qt::Key_F11);
    connect(full_screen_action_, &QAction::triggered, this, [this] { on_command(full_screen_command_id); });
    view_menu->addAction(full_screen_action_);
    auto_zoom_action_ = new QAction("&Auto zoom", view_menu);
    auto_zoom_action_->setCheckable(true);
    connect(auto_zoom_action_, &QAction::triggered, this, [this] { on_command(auto_zoom_command_id); });
    view_menu->addAction(auto_zoom_action_);
    show_thermals_action_ = new QAction("Show &thermals", view_menu);
    show_thermals_action_->setCheckable(true);
    connect(show_thermals_action_, &QAction::triggered, this, [this] { on_command(show_thermals_command_id); });
    view_menu->addAction(show_thermals_action_);
}

// The client area opens at the largest size of the logical screen's shape that fits the screen
// the window opens on; the menu above and the status bar below take their own heights.
void MainWindow::fit_opening_size() {
    const int chrome = menuBar()->sizeHint().height() + statusBar()->minimumHeight();
    const QScreen* shown_on = screen();
    const QRect available = shown_on != nullptr ? shown_on->availableGeometry() : QRect();
    const ClientSize client = opening_client_size(available.width(), available.height(), chrome);
    resize(client.width, client.height + chrome);
}

void MainWindow::view_command(int command) {
    if (command == full_screen_command_id) {
        if (isFullScreen()) {
            showNormal();
        } else {
            showFullScreen();
        }
    } else if (command == auto_zoom_command_id) {
        // The automatic zoom is part of the flight and its recording: the pilot's own switch
        // takes over from a replay first, as a restart does.
        take_over_replay();
        auto_zoom_command();
    } else if (command == show_thermals_command_id) {
        // A view option, not part of the flight: a replay goes on, and nothing is recorded.
        const TickLock lock;
        view_options.show_thermals = !view_options.show_thermals;
    }
    show_view_state();
}

// The menu's ticks follow the window, which the desktop may also take out of full screen, and
// the flight, whose replay, restart or new plane may switch the automatic zoom.
void MainWindow::show_view_state() {
    full_screen_action_->setChecked(isFullScreen());
    auto_zoom_action_->setChecked(frame_clock.facts.auto_zoom_on.load(std::memory_order_relaxed));
    // Only this thread writes the option, so it reads it without the lock.
    show_thermals_action_->setChecked(view_options.show_thermals);
}

void MainWindow::add_flight_menu() {
    QMenu* flight_menu = menuBar()->addMenu("F&light");
    // P itself goes through the keys, as every key does; the entry shows it without a shortcut.
    pause_action_ = new QAction("&Pause\tP", flight_menu);
    pause_action_->setData(pause_command_id);
    pause_action_->setCheckable(true);
    connect(pause_action_, &QAction::triggered, this, [this] { on_command(pause_command_id); });
    flight_menu->addAction(pause_action_);
    add_command(flight_menu, "&Air...", air_command_id);
}

void MainWindow::toggle_pause() {
    pause_.set_pilot_paused(!pause_.pilot_paused());
    pause_action_->setChecked(pause_.pilot_paused());
    refresh_status();
}

void MainWindow::run_dialog_command(int command) {
    // The flight holds while the dialog and its messages are up, and the pilot's pause, if any,
    // stays after it.
    const FlightPause::DialogHold hold(pause_);
    switch (command) {
    case replay_flight_command_id:
        replay_flight();
        break;
    case save_flight_command_id:
        save_flight();
        break;
    case joystick_setup_command_id: {
        // The dialog reads the controls file: trims not saved yet go into it first.
        if (trim_save_timer_->isActive()) {
            save_trims();
        }
        // OK applies under the tick lock, and the pilot's own set-up takes over from a replay.
        const bool replaying = replay_running();
        show_joystick_setup_dialog(this, platform::services().controllers, controls_path_);
        taken_over_ = taken_over_ || (replaying && !replay_running());
        switch_profile_stale_ = true;
        // A device plugged in while the dialog was open, and set up there, flies once it closes
        // as one plugged in during the flight does.
        if (platform::ControllerDevices* devices = platform::services().controllers; devices != nullptr && joystick_missing()) {
            const std::vector<platform::ControllerInfo> listed = devices->list_controllers();
            const std::int32_t in_use = devices->controller_in_use();
            for (const platform::ControllerInfo& info : listed) {
                if (info.instance == in_use) {
                    take_up_device(info, listed.size());
                }
            }
        }
        break;
    }
    case keys_command_id:
        show_keys_dialog(this);
        break;
    case open_plane_command_id:
        open_plane();
        break;
    case about_program_command_id:
        show_about_program_box(this);
        break;
    case air_command_id:
        if (const std::optional<AirSettings> air = ask_air(this, user_settings_path())) {
            // The air is part of the flight and its recording: the pilot's own change takes over
            // from a replay first, as a restart does.
            take_over_replay();
            air_command(*air);
        }
        break;
    case volume_command_id:
        if (const std::optional<std::int32_t> volume = ask_volume(this, sound_.settings().volume)) {
            SoundSettings settings = sound_.settings();
            settings.volume = *volume;
            change_sound(settings);
        }
        break;
    default:
        break;
    }
}

void MainWindow::open_plane() {
    FileDialog dialog(this, "Open plane", open_plane_start_folder(plane_choice.plane_in_use), plane_files_filter,
                      resolve_plane_name);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString file = dialog.selectedFiles().first();
    take_over_replay();
    // The flight goes on with the plane it has when the file cannot be opened; else the new
    // plane's flight is recorded from its start, in a file of its own.
    const OpenedPlane opened = open_plane_command(QFile::encodeName(file).toStdString());
    if (opened.cannot_open) {
        QMessageBox::warning(this, "Open plane",
                             "Cannot open \"" + file + "\": " + QString::fromLocal8Bit(opened.cannot_open->c_str()));
        return;
    }
    set_plane_in_use(plane_choice.plane_in_use);
    switch_profile_stale_ = true;
    sound_.restart();
}

void MainWindow::end_at_once() {
    // The question came in the middle of a loading, inside the window's event handling: nothing
    // was started after it, and a normal exit would run the destructors of Qt's globals while the
    // application object still lives. The recording before the loading has its end in the
    // writer's queue; the writer takes no tick lock to put it in the file.
    if (sink_ != nullptr) {
        sink_->close();
    }
    if (const int number = caught_end_signal()) {
        end_by_signal(number);
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == start_message) {
        if (!started_ && !shut_down_ && !ending_) {
            started_ = true;
            if (!replay_file_.empty() && start_replay(QFile::decodeName(replay_file_.c_str()))) {
                start_up_done_ = true;
                begin_sound();
                look_for_new_devices();
                refresh_status();
                return true;
            }
            // A signal while the replay's warning was up: nothing more starts.
            if (ending_) {
                return true;
            }
            if (recorder_ != nullptr) {
                recorder_->begin();
            }
            if (start_application() == Loading::run_ends) {
                end_at_once();
            }
            start_up_done_ = true;
            begin_sound();
            // The devices plugged in at start-up are known from here on; any other is news.
            look_for_new_devices();
            set_plane_in_use(plane_choice.plane_in_use);
            refresh_status();
        }
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        show_view_state();
        if (isMinimized()) {
            size_command(true);
        } else {
            client_resized();
        }
        hold_sound();
        // "Paused" comes and goes with the window, not with the status bar's next refresh.
        refresh_status();
    }
}

// The frames are recorded in logical units and a paint replays them at the client area's size,
// so a new size needs nothing but the tick's own notice of it.
void MainWindow::client_resized() { size_command(false); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // The mute key is the window's while the sound is on, in a replay too; with the sound off it
    // goes to the flight as it always did.
    if (sound_.settings().on && text.toLower() == QChar(mute_key)) {
        on_command(mute_command_id);
        return;
    }
    // While a replay flies, the keys are the recording's: only Escape minimises, which pauses the
    // replay too, P pauses it with the window shown, and the space bar takes over.
    if (replay_running()) {
        if (event->key() == Qt::Key_Escape) {
            showMinimized();
        } else if (text.toLower() == QChar(pause_key)) {
            toggle_pause();
        } else if (text == QChar(take_over_key)) {
            take_over_replay();
            refresh_status();
        }
        return;
    }
    if (text.isEmpty()) {
        if (event->key() == Qt::Key_Escape) {
            type(escape_code);
            return;
        }
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Characters outside Latin-1 become 0, which no command takes.
    for (const QChar ch : text) {
        pilot_key(static_cast<unsigned char>(ch.toLatin1()));
    }
}

void MainWindow::type(unsigned int character_code) {
    // The command has released the tick lock by now, so the size change that the minimise
    // brings can take it. An Escape in a replay's recording minimised the window it was flown in;
    // the replay applies it without asking, so that watching a flight needs no restoring.
    const WindowRequest request = char_command(character_code);
    if (request == WindowRequest::minimise) {
        showMinimized();
    } else if (request == WindowRequest::pause) {
        toggle_pause();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    shut_down();
    // Closing the program's one window ends the message loop with exit code 0, as Qt does when
    // the last window closes.
    event->accept();
}

void MainWindow::shut_down() {
    if (!shut_down_) {
        shut_down_ = true;
        if (trim_save_timer_->isActive()) {
            save_trims();
        }
        shut_down_application();
        sound_.end();
    }
}

void MainWindow::request_end() {
    ending_ = true;
    QCoreApplication::exit(0);
}

bool MainWindow::replay_running() const { return replay_ != nullptr && replay_->running(); }

void MainWindow::take_over_replay() {
    if (replay_running()) {
        take_over_command(*replay_);
        taken_over_ = true;
    }
}

void MainWindow::replay_flight() {
    FileDialog dialog(this, "Replay flight", replay_flight_start_folder(), flight_files_filter, resolve_existing_name);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    start_replay(dialog.selectedFiles().first());
    refresh_status();
}

bool MainWindow::start_replay(const QString& file) {
    auto recording = std::make_unique<Recording>();
    std::string error;
    if (!read_recording_file(QFile::encodeName(file).toStdString(), *recording, error)) {
        QMessageBox::warning(this, "Replay flight", "Cannot replay \"" + file + "\": " + QString::fromStdString(error));
        return false;
    }
    // The replay in force goes first, with the clock stopped.
    if (replay_ != nullptr) {
        stop_frame_clock();
        replay_.reset();
    }
    recording_ = std::move(recording);
    replay_ = std::make_unique<FlightReplay>(*recording_);
    replay_name_ = QFileInfo(file).fileName().toStdString();
    taken_over_ = false;
    flown_on_seen_ = false;
    // The replay is recorded anew, and kept once the pilot flies on from it.
    if (sink_ != nullptr) {
        sink_->next_is_replay();
    }
    start_replay_command(*replay_, *recording_);
    sound_.restart();
    set_plane_in_use(plane_choice.plane_in_use.empty() ? std::string(built_in_trainer_text) : plane_choice.plane_in_use);
    return true;
}

// The flight recorded so far, made whole with the state now as its end, or the last recording
// as it ended. A recording that stopped short (a full disk) is saved up to its last checkpoint,
// which then is its end, so that the copy is whole all the same, and a message says so.
void MainWindow::save_flight() {
    const std::string source = sink_ != nullptr ? sink_->path() : std::string();
    if (source.empty()) {
        const std::string why = sink_ != nullptr ? sink_->problem() : std::string("recording is off");
        QMessageBox::information(this, "Save flight", "No flight of this run was recorded: " + QString::fromStdString(why));
        return;
    }
    FileDialog dialog(this, "Save flight as", save_flight_start_folder(), flight_files_filter, resolve_new_name);
    dialog.selectFile(QFileInfo(QString::fromStdString(source)).fileName());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("avf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString target = dialog.selectedFiles().first();
    std::string text;
    std::string error;
    std::optional<std::uint32_t> cut_at;
    std::string stopped = "its recording stopped before its end";
    {
        // No tick runs meanwhile, so the file and the end agree.
        const TickLock lock;
        sink_->flush();
        QFile file(QString::fromStdString(source));
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString().toStdString();
        } else {
            text = file.readAll().toStdString();
            if (recorder_ != nullptr && sink_->path_is_current() && recorder_->state() == FlightRecorder::State::recording) {
                append_record_text(text, recorder_->end_record_now());
            } else if (!ends_with_end_line(text)) {
                if (sink_->path_stopped_short()) {
                    stopped = sink_->problem();
                }
                cut_at = end_at_last_checkpoint(text);
                if (!cut_at) {
                    error = "it holds no checkpoint to end with: " + stopped;
                }
            }
        }
    }
    if (error.empty()) {
        platform::write_file_atomically(QFile::encodeName(target).toStdString(), text, error);
    }
    if (!error.empty()) {
        QMessageBox::warning(this, "Save flight", "Cannot save \"" + target + "\": " + QString::fromStdString(error));
    } else if (cut_at) {
        QMessageBox::information(this, "Save flight",
                                 QString::fromStdString("The flight is saved up to tick " + std::to_string(*cut_at) +
                                                        ", its last checkpoint: " + stopped + "."));
    }
}

}  // namespace avilo
