#pragma once

#include <QDialog>
#include <QTimer>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/axis_detection.h"
#include "platform/controller_devices.h"
#include "window/joystick_setup_rows.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace avilo {

// Controls > Joystick set-up: the devices plugged in, live bars for every axis and lamps for
// the buttons of the one selected, and beside them bars for what the model gets through the
// profile shown. For each control its axis, Reverse, travel and centre, and the shape of its
// reading (deadband, expo, rate, low rate, trim); a stick mode that fills the axes; the zoom
// buttons, the buttons of the program's functions and the failsafe. Detect finds a control's
// axis, direction, travel and centre while the pilot moves its stick as asked; the presets fill
// the axes at once. OK saves the controls file and then applies it under the tick lock, with the
// selected device as the one in use; Cancel changes and writes nothing. The devices are read
// through their own lock, never the tick's, so the bars move whether or not the flight runs (the
// window holds it while the dialog is open).
class JoystickSetupDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int refresh_ms = 40;                 // how often the selected device is read
    static constexpr int refreshes_per_device_check = 12;  // how often the device list is looked at

    // Rows of the controls, in their order on the screen.
    enum Control { aileron_row = 0, elevator_row = 1, throttle_row = 2 };

    // devices may be null (no device is ever listed); an empty path means nothing can be saved.
    JoystickSetupDialog(QWidget* owner, platform::ControllerDevices* devices, std::string controls_path);

    // One read of the selected device: its bars and lamps, what each control reads, and one
    // sample for a running detection. The dialog's timer calls it; a test may call it too.
    void refresh();
    // The device list again, keeping the selected device while it stays plugged in.
    void refresh_devices();

    platform::ControllerProfile shown_profile() const;
    void show_profile(const platform::ControllerProfile& profile);

    void accept() override;  // saves, then applies and closes; a save that fails changes nothing
    void reject() override;  // closes without any change

private:
    struct ControlRow {
        QComboBox* axis;
        QCheckBox* reverse;
        QSpinBox* min;
        QSpinBox* max;
        ShapeRow shape;
        QProgressBar* model;  // what the model gets
        QLabel* reads;        // the same as a number
        QPushButton* detect;
    };
    struct ButtonRow {
        QComboBox* button;
        QLabel* reads;
    };
    static constexpr int function_count = static_cast<int>(std::size(function_buttons));

    QWidget* build_model_bars();
    QTabWidget* build_controls();
    void travel_edited(int row);
    void choose_stick_mode();
    void select_device(int index);
    void remember_edits();
    void rebuild_inputs(const platform::ControllerInfo& device);
    void rebuild_choosers(const platform::ControllerProfile& profile);
    void start_detection(int row);
    void stop_detection();
    void finish_detection();
    void check_travels();
    void set_note(const QString& text);
    bool has_button(const platform::ControllerInfo& device, int button) const;

    platform::ControllerDevices* devices_;
    std::string controls_path_;
    platform::ControlsFile controls_;               // in force when the dialog opened
    std::int32_t x_range_, y_range_;                // the joystick ranges of the settings
    std::vector<platform::ControllerInfo> listed_;  // the devices as listed
    int selected_ = -1;                             // index into listed_, -1 when none
    std::int32_t in_use_ = -1;                      // the instance the tick reads, -1 when none
    platform::ControllerProfile loaded_profile_;    // the selected device's profile in force
    platform::ControllerProfile showing_profile_;   // the profile the rows were last filled from
    using DeviceKey = std::pair<std::string, std::int32_t>;  // a device's GUID and twin index
    std::map<DeviceKey, platform::ControllerProfile> edited_;  // the profiles changed here
    QString file_note_;                             // what could not be read from the file

    QTreeWidget* device_list_;
    QLabel* device_status_;
    QGridLayout* axis_grid_;
    QGridLayout* button_grid_;
    std::vector<QProgressBar*> axis_bars_;
    std::vector<QLabel*> axis_values_;
    std::vector<std::pair<int, QLabel*>> button_lamps_;  // SDL's button number and its lamp
    ControlRow rows_[3];
    QComboBox* zoom_in_;
    QComboBox* zoom_out_;
    QLabel* zoom_in_reads_;
    QLabel* zoom_out_reads_;
    ButtonRow functions_[function_count];  // in the order of function_buttons
    QCheckBox* failsafe_;
    QComboBox* stick_mode_;
    QTabWidget* controls_tabs_;  // the pages of the axes, the reading and the buttons
    bool filling_ = false;  // the rows are being filled from a profile, not edited by the pilot
    QLabel* prompt_;
    QLabel* detected_;  // what each row of the detection found, one line a row
    QLabel* note_;
    QPushButton* ok_;

    AxisDetection detection_;
    int detecting_ = -1;         // the row being detected, -1 when none
    std::vector<int> detect_next_;  // rows that Detect all has still to do
    int refresh_count_ = 0;
    QTimer refresh_timer_;
};

// Shows the dialog modally and returns when it has closed.
void show_joystick_setup_dialog(QWidget* owner, platform::ControllerDevices* devices, const std::string& controls_path);

}  // namespace avilo
