// The main window's Sound menu and the sound's part of its start, pause and status bar.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "game/file_locations.h"
#include "sound/sound_settings.h"
#include "window/main_window.h"
#include "window/sound_texts.h"
#include "window/status_label.h"
#include "window/user_settings_file.h"

namespace avilo {
namespace {

// The switches of the settings that the menu's checkable entries turn on and off.
struct SoundSwitch {
    int command;
    bool SoundSettings::*field;
};
constexpr SoundSwitch sound_switches[] = {
    {sound_command_id, &SoundSettings::on},
    {engine_sound_command_id, &SoundSettings::engine},
    {airflow_sound_command_id, &SoundSettings::air},
    {variometer_sound_command_id, &SoundSettings::variometer},
};

}  // namespace

void MainWindow::add_sound_menu() {
    QMenu* sound_menu = menuBar()->addMenu("&Sound");
    const auto add_switch = [this, sound_menu](const char* text, int command) {
        auto* action = new QAction(text, sound_menu);
        action->setData(command);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, command] { on_command(command); });
        sound_menu->addAction(action);
        return action;
    };
    sound_action_ = add_switch("&Sound", sound_command_id);
    // M itself goes through the keys, as P does; the entry shows it without a shortcut.
    mute_action_ = add_switch("&Mute\tM", mute_command_id);
    add_command(sound_menu, "&Volume...", volume_command_id);
    sound_menu->addSeparator();
    engine_action_ = add_switch("&Engine", engine_sound_command_id);
    airflow_action_ = add_switch("Air&flow", airflow_sound_command_id);
    variometer_action_ = add_switch("Va&riometer", variometer_sound_command_id);
}

void MainWindow::sound_command(int command) {
    if (command == mute_command_id) {
        if (sound_.settings().on) {
            sound_.set_muted(!sound_.muted());
        }
        show_sound_state();
        return;
    }
    SoundSettings settings = sound_.settings();
    for (const SoundSwitch& to_switch : sound_switches) {
        if (to_switch.command == command) {
            settings.*to_switch.field = !(settings.*to_switch.field);
        }
    }
    change_sound(settings);
}

void MainWindow::change_sound(const SoundSettings& settings) {
    sound_.set_settings(settings);
    // Kept for the next start as the Air dialog's Save keeps the air: only the keys of [sound]
    // change in the user's own file.
    const std::string path = user_settings_path();
    std::string error;
    if (path.empty()) {
        error = "no configuration folder is known";
    } else {
        save_settings_values(path, sound_section, sound_settings_values(settings), error);
    }
    sound_note_ = error.empty() ? std::string() : sound_not_saved_text(error);
    show_sound_state();
}

void MainWindow::begin_sound() {
    sound_.begin(read_sound_settings(settings_file_paths()));
    hold_sound();
    show_sound_state();
}

void MainWindow::hold_sound() { sound_.set_paused(pause_.held() || isMinimized()); }

// The entries' ticks, and the bar's note: why there is no sound, else why the last change was not
// saved; the label is hidden without one, so that the bar is laid out as it always was.
void MainWindow::show_sound_state() {
    const SoundSettings& settings = sound_.settings();
    sound_action_->setChecked(settings.on);
    mute_action_->setEnabled(settings.on);
    mute_action_->setChecked(settings.on && sound_.muted());
    engine_action_->setChecked(settings.engine);
    airflow_action_->setChecked(settings.air);
    variometer_action_->setChecked(settings.variometer);
    const std::string note = !sound_.problem().empty() ? no_sound_text(sound_.problem()) : sound_note_;
    sound_status_->show_text(QString::fromStdString(note));
    sound_status_->setVisible(!note.empty());
}

}  // namespace avilo
