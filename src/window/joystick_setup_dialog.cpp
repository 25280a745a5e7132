#include "window/joystick_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "controls/control_preview.h"
#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"

namespace avilo {
namespace {

using platform::AxisSource;
using platform::ControllerProfile;

constexpr int buttons_per_lamp_row = 16;
constexpr int bars_per_row = 2;

struct RowText {
    const char* name;    // the row's label
    const char* key;     // the start of its widgets' object names, as in the controls file
    const char* prompt;  // what Detect asks the pilot to do
};

constexpr RowText row_texts[] = {
    {"Aileron", "aileron", "Move the aileron stick fully left and right, then let it go"},
    {"Elevator", "elevator", "Push the elevator stick fully forward and pull it fully back, then let it go"},
    {"Throttle", "throttle", "Move the throttle from closed to full and back to closed, then leave it there"},
};

AxisSource ControllerProfile::* const row_sources[] = {&ControllerProfile::aileron, &ControllerProfile::elevator,
                                                       &ControllerProfile::throttle};

struct Preset {
    const char* name;
    const char* object_name;
    const ControllerProfile* profile;
};

constexpr Preset presets[] = {
    {"Joystick", "preset_joystick", &platform::identity_profile},
    {"Gamepad", "preset_gamepad", &platform::gamepad_profile},
    {"Transmitter AETR", "preset_aetr", &platform::transmitter_aetr_profile},
    {"Transmitter TAER", "preset_taer", &platform::transmitter_taer_profile},
};

QString numbered(const char* word, int index, const std::vector<std::string>& names) {
    QString text = QString("%1 %2").arg(word).arg(index);
    if (index < static_cast<int>(names.size()) && !names[static_cast<std::size_t>(index)].empty()) {
        text += QString(" (%1)").arg(QString::fromStdString(names[static_cast<std::size_t>(index)]));
    }
    return text;
}

// Fills a chooser with "None" (where allowed) and the device's axes or buttons, plus the one
// the profile names when the device lacks it, and selects that one.
void fill_chooser(QComboBox* chooser, const char* word, int count, const std::vector<std::string>& names,
                  bool none_allowed, int chosen) {
    chooser->blockSignals(true);
    chooser->clear();
    if (none_allowed) {
        chooser->addItem("None", -1);
    }
    for (int i = 0; i < count; ++i) {
        chooser->addItem(numbered(word, i, names), i);
    }
    if (chosen >= count) {
        chooser->addItem(QString("%1 %2 (not on this device)").arg(word).arg(chosen), chosen);
    }
    const int found = chooser->findData(chosen);
    chooser->setCurrentIndex(found >= 0 ? found : 0);
    chooser->blockSignals(false);
}

// The axis or button a chooser shows, or none when it shows nothing.
int chosen_number(const QComboBox* chooser, int none) {
    const QVariant data = chooser->currentData();
    return data.isValid() ? data.toInt() : none;
}

QSpinBox* travel_box(QWidget* owner, const QString& name) {
    auto* box = new QSpinBox(owner);
    box->setObjectName(name);
    box->setRange(platform::sdl_axis_min, platform::sdl_axis_max);
    return box;
}

void light(QLabel* lamp, bool on) {
    const char* style =
        on ? "background: #2fbf2f; border: 1px solid #206020;" : "background: #d8d8d8; border: 1px solid #909090;";
    if (lamp->styleSheet() != style) {
        lamp->setStyleSheet(style);
    }
}

QString signed_value(double value) { return QString::asprintf("%+.2f", value); }

}  // namespace

JoystickSetupDialog::JoystickSetupDialog(QWidget* owner, platform::ControllerDevices* devices,
                                         std::string controls_path)
    : QDialog(owner), devices_(devices), controls_path_(std::move(controls_path)) {
    setObjectName("JoystickSetup");
    setWindowTitle("Joystick set-up");
    setModal(true);
    {
        // The ranges are set once at start-up; the copy is taken where every writer is shut out.
        const TickLock lock;
        x_range_ = joystick_state.joy_x_range;
        y_range_ = joystick_state.joy_y_range;
    }
    if (devices_ != nullptr) {
        controls_ = devices_->controls();
    }
    if (controls_path_.empty()) {
        file_note_ = "No home folder is known, so the set-up cannot be saved.";
    } else {
        const platform::ControlsReading reading = platform::read_controls_file(controls_path_);
        if (reading.note_count != 0) {
            file_note_ = QString("controls.ini: %1").arg(QString::fromStdString(reading.notes.front()));
            if (reading.note_count > 1) {
                file_note_ += QString(" (and %1 more)").arg(reading.note_count - 1);
            }
        }
    }

    device_list_ = new QTreeWidget(this);
    device_list_->setObjectName("devices");
    device_list_->setHeaderLabels({"Device", "Axes", "Buttons", "Read as"});
    device_list_->setRootIsDecorated(false);
    device_list_->setMaximumHeight(110);
    device_list_->header()->setStretchLastSection(false);
    device_list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(device_list_, &QTreeWidget::currentItemChanged, this, [this] {
        select_device(device_list_->indexOfTopLevelItem(device_list_->currentItem()));
    });

    auto* inputs = new QGroupBox("What the device sends", this);
    auto* inputs_layout = new QVBoxLayout(inputs);
    axis_grid_ = new QGridLayout();
    button_grid_ = new QGridLayout();
    button_grid_->setSpacing(2);
    button_grid_->setAlignment(Qt::AlignLeft);
    inputs_layout->addLayout(axis_grid_);
    inputs_layout->addLayout(button_grid_);

    auto* controls = new QGroupBox("Controls", this);
    auto* grid = new QGridLayout(controls);
    build_controls(grid);

    auto* preset_row = new QHBoxLayout();
    preset_row->addWidget(new QLabel("Presets:", this));
    for (const Preset& preset : presets) {
        auto* button = new QPushButton(preset.name, this);
        button->setObjectName(preset.object_name);
        button->setAutoDefault(false);
        const ControllerProfile* profile = preset.profile;
        connect(button, &QPushButton::clicked, this, [this, profile] {
            stop_detection();
            show_profile(*profile);
        });
        preset_row->addWidget(button);
    }
    preset_row->addStretch();
    auto* detect_all = new QPushButton("Detect all", this);
    detect_all->setObjectName("detect_all");
    detect_all->setAutoDefault(false);
    connect(detect_all, &QPushButton::clicked, this, [this] {
        detect_next_ = {elevator_row, throttle_row};
        start_detection(aileron_row);
    });
    preset_row->addWidget(detect_all);

    prompt_ = new QLabel(this);
    prompt_->setObjectName("prompt");
    QFont bold = prompt_->font();
    bold.setBold(true);
    prompt_->setFont(bold);
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setWordWrap(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(device_list_);
    layout->addWidget(inputs);
    layout->addWidget(controls);
    layout->addLayout(preset_row);
    layout->addWidget(prompt_);
    layout->addWidget(note_);
    layout->addWidget(buttons);

    set_note(file_note_);
    refresh_devices();
    if (selected_ < 0) {
        show_profile(platform::identity_profile);
    }
    connect(&refresh_timer_, &QTimer::timeout, this, &JoystickSetupDialog::refresh);
    refresh_timer_.start(refresh_ms);
}

void JoystickSetupDialog::build_controls(QGridLayout* grid) {
    int column = 0;
    for (const char* title : {"", "Axis or button", "Reverse", "Travel from", "to", "Reads now", ""}) {
        grid->addWidget(new QLabel(title, this), 0, column++);
    }
    for (int r = 0; r < 3; ++r) {
        const QString key = row_texts[r].key;
        ControlRow& row = rows_[r];
        row.axis = new QComboBox(this);
        row.axis->setObjectName(key + "_axis");
        row.reverse = new QCheckBox(this);
        row.reverse->setObjectName(key + "_reverse");
        row.min = travel_box(this, key + "_min");
        row.max = travel_box(this, key + "_max");
        row.reads = new QLabel(this);
        row.reads->setObjectName(key + "_reads");
        row.reads->setMinimumWidth(row.reads->fontMetrics().horizontalAdvance("+0.000"));
        row.detect = new QPushButton("Detect", this);
        row.detect->setObjectName(key + "_detect");
        row.detect->setAutoDefault(false);
        connect(row.detect, &QPushButton::clicked, this, [this, r] {
            if (detecting_ == r) {
                stop_detection();
            } else {
                detect_next_.clear();
                start_detection(r);
            }
        });
        connect(row.min, &QSpinBox::valueChanged, this, &JoystickSetupDialog::check_travels);
        connect(row.max, &QSpinBox::valueChanged, this, &JoystickSetupDialog::check_travels);
        const int line = r + 1;
        grid->addWidget(new QLabel(row_texts[r].name, this), line, 0);
        grid->addWidget(row.axis, line, 1);
        grid->addWidget(row.reverse, line, 2);
        grid->addWidget(row.min, line, 3);
        grid->addWidget(row.max, line, 4);
        grid->addWidget(row.reads, line, 5);
        grid->addWidget(row.detect, line, 6);
    }
    zoom_in_ = new QComboBox(this);
    zoom_in_->setObjectName("zoom_in_button");
    zoom_out_ = new QComboBox(this);
    zoom_out_->setObjectName("zoom_out_button");
    zoom_in_reads_ = new QLabel(this);
    zoom_in_reads_->setObjectName("zoom_in_reads");
    zoom_out_reads_ = new QLabel(this);
    zoom_out_reads_->setObjectName("zoom_out_reads");
    grid->addWidget(new QLabel("Zoom in", this), 4, 0);
    grid->addWidget(zoom_in_, 4, 1);
    grid->addWidget(zoom_in_reads_, 4, 5);
    grid->addWidget(new QLabel("Zoom out", this), 5, 0);
    grid->addWidget(zoom_out_, 5, 1);
    grid->addWidget(zoom_out_reads_, 5, 5);
}

void JoystickSetupDialog::refresh_devices() {
    std::vector<platform::ControllerInfo> devices;
    std::int32_t in_use = -1;
    if (devices_ != nullptr) {
        devices = devices_->list_controllers();
        in_use = devices_->controller_in_use();
    }
    if (devices == listed_) {
        return;
    }
    const std::int32_t was_selected = selected_ >= 0 ? listed_[static_cast<std::size_t>(selected_)].instance : -1;
    remember_edits();
    listed_ = std::move(devices);
    selected_ = -1;
    int select = -1;
    device_list_->blockSignals(true);
    device_list_->clear();
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const platform::ControllerInfo& device = listed_[i];
        auto* item = new QTreeWidgetItem(device_list_);
        item->setText(0, QString::fromStdString(device.name));
        item->setText(1, QString::number(device.axes));
        item->setText(2, QString::number(device.buttons));
        item->setText(3, device.gamepad ? "Gamepad" : "Joystick");
        if (device.instance == was_selected || (select < 0 && device.instance == in_use)) {
            select = static_cast<int>(i);
        }
    }
    if (select < 0 && !listed_.empty()) {
        select = 0;
    }
    if (select >= 0) {
        device_list_->setCurrentItem(device_list_->topLevelItem(select));
    }
    device_list_->blockSignals(false);
    if (select < 0 || listed_[static_cast<std::size_t>(select)].instance != was_selected) {
        select_device(select);
    } else {
        selected_ = select;
    }
}

void JoystickSetupDialog::remember_edits() {
    if (selected_ < 0) {
        return;
    }
    const std::string& guid = listed_[static_cast<std::size_t>(selected_)].guid;
    const ControllerProfile shown = shown_profile();
    if (shown == loaded_profile_) {
        edited_.erase(guid);
    } else {
        edited_[guid] = shown;
    }
}

void JoystickSetupDialog::select_device(int index) {
    stop_detection();
    if (index != selected_) {
        remember_edits();
    }
    selected_ = index >= 0 && index < static_cast<int>(listed_.size()) ? index : -1;
    if (selected_ < 0) {
        rebuild_inputs(platform::ControllerInfo{});
        loaded_profile_ = platform::identity_profile;
        show_profile(loaded_profile_);
        return;
    }
    const platform::ControllerInfo& device = listed_[static_cast<std::size_t>(selected_)];
    loaded_profile_ = platform::profile_for_device(controls_, device.guid, device.gamepad);
    const auto edited = edited_.find(device.guid);
    rebuild_inputs(device);
    show_profile(edited != edited_.end() ? edited->second : loaded_profile_);
    refresh();
}

void JoystickSetupDialog::rebuild_inputs(const platform::ControllerInfo& device) {
    for (QGridLayout* grid : {axis_grid_, button_grid_}) {
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    axis_bars_.clear();
    button_lamps_.clear();
    for (int a = 0; a < device.axes; ++a) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QString("axis_bar_%1").arg(a));
        bar->setRange(platform::sdl_axis_min, platform::sdl_axis_max);
        bar->setValue(0);
        bar->setFormat("%v");
        bar->setMinimumWidth(180);
        auto* label = new QLabel(numbered("Axis", a, device.axis_names), this);
        axis_grid_->addWidget(label, a / bars_per_row, (a % bars_per_row) * 2);
        axis_grid_->addWidget(bar, a / bars_per_row, (a % bars_per_row) * 2 + 1);
        axis_bars_.push_back(bar);
    }
    for (int b = 0; b < device.buttons; ++b) {
        auto* lamp = new QLabel(QString::number(b), this);
        lamp->setObjectName(QString("button_lamp_%1").arg(b));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFixedWidth(lamp->fontMetrics().horizontalAdvance("0000"));
        if (b < static_cast<int>(device.button_names.size())) {
            lamp->setToolTip(QString::fromStdString(device.button_names[static_cast<std::size_t>(b)]));
        }
        light(lamp, false);
        button_grid_->addWidget(lamp, b / buttons_per_lamp_row, b % buttons_per_lamp_row);
        button_lamps_.push_back(lamp);
    }
}

void JoystickSetupDialog::rebuild_choosers(const ControllerProfile& profile) {
    platform::ControllerInfo device;
    if (selected_ >= 0) {
        device = listed_[static_cast<std::size_t>(selected_)];
    }
    for (int r = 0; r < 3; ++r) {
        fill_chooser(rows_[r].axis, "Axis", device.axes, device.axis_names, r == throttle_row,
                     (profile.*row_sources[r]).axis);
    }
    fill_chooser(zoom_in_, "Button", device.buttons, device.button_names, true, profile.zoom_in_button);
    fill_chooser(zoom_out_, "Button", device.buttons, device.button_names, true, profile.zoom_out_button);
}

ControllerProfile JoystickSetupDialog::shown_profile() const {
    ControllerProfile profile;
    for (int r = 0; r < 3; ++r) {
        const ControlRow& row = rows_[r];
        AxisSource& source = profile.*row_sources[r];
        source.axis = chosen_number(row.axis, platform::no_axis);
        source.reverse = row.reverse->isChecked();
        source.min = row.min->value();
        source.max = row.max->value();
    }
    profile.zoom_in_button = chosen_number(zoom_in_, platform::no_button);
    profile.zoom_out_button = chosen_number(zoom_out_, platform::no_button);
    return profile;
}

void JoystickSetupDialog::show_profile(const ControllerProfile& profile) {
    rebuild_choosers(profile);
    for (int r = 0; r < 3; ++r) {
        const AxisSource& source = profile.*row_sources[r];
        rows_[r].reverse->setChecked(source.reverse);
        rows_[r].min->setValue(source.min);
        rows_[r].max->setValue(source.max);
    }
    check_travels();
}

void JoystickSetupDialog::refresh() {
    ++refresh_count_;
    if (refresh_count_ % refreshes_per_device_check == 0) {
        refresh_devices();
    }
    if (devices_ == nullptr || selected_ < 0) {
        return;
    }
    platform::ControllerInputs inputs;
    if (!devices_->read_controller(listed_[static_cast<std::size_t>(selected_)].instance, inputs)) {
        return;
    }
    for (std::size_t a = 0; a < axis_bars_.size() && static_cast<int>(a) < inputs.axis_count; ++a) {
        axis_bars_[a]->setValue(inputs.axes[a]);
    }
    for (std::size_t b = 0; b < button_lamps_.size() && static_cast<int>(b) < inputs.button_count; ++b) {
        light(button_lamps_[b], inputs.buttons[b]);
    }
    const ControlPreview preview = preview_controls(shown_profile(), inputs, x_range_, y_range_);
    rows_[aileron_row].reads->setText(signed_value(preview.aileron));
    rows_[elevator_row].reads->setText(signed_value(preview.elevator));
    rows_[throttle_row].reads->setText(QString::asprintf("%.2f", preview.throttle));
    zoom_in_reads_->setText(preview.zoom_in ? "held" : "-");
    zoom_out_reads_->setText(preview.zoom_out ? "held" : "-");
    if (detecting_ >= 0 && take_detection_sample(detection_, inputs)) {
        finish_detection();
    }
}

void JoystickSetupDialog::start_detection(int row) {
    stop_detection();
    platform::ControllerInputs rest;
    if (devices_ == nullptr || selected_ < 0 ||
        !devices_->read_controller(listed_[static_cast<std::size_t>(selected_)].instance, rest)) {
        prompt_->setText("No device to detect on.");
        detect_next_.clear();
        return;
    }
    start_axis_detection(detection_, rest, row != throttle_row);
    detecting_ = row;
    rows_[row].detect->setText("Stop");
    prompt_->setText(row_texts[row].prompt);
}

void JoystickSetupDialog::stop_detection() {
    if (detecting_ >= 0) {
        rows_[detecting_].detect->setText("Detect");
        detecting_ = -1;
        prompt_->clear();
    }
}

void JoystickSetupDialog::finish_detection() {
    const int row = detecting_;
    const AxisSource found = detection_.result;
    stop_detection();
    ControllerProfile profile = shown_profile();
    profile.*row_sources[row] = found;
    show_profile(profile);
    prompt_->setText(QString("%1: axis %2%3, travel %4 to %5")
                         .arg(row_texts[row].name)
                         .arg(found.axis)
                         .arg(found.reverse ? ", reversed" : "")
                         .arg(found.min)
                         .arg(found.max));
    if (!detect_next_.empty()) {
        const int next = detect_next_.front();
        detect_next_.erase(detect_next_.begin());
        start_detection(next);
    }
}

void JoystickSetupDialog::check_travels() {
    for (int r = 0; r < 3; ++r) {
        if (rows_[r].min->value() > rows_[r].max->value()) {
            set_note(QString("The %1 travel's start lies above its end; swap them or tick Reverse.")
                         .arg(QString(row_texts[r].key)));
            ok_->setEnabled(false);
            return;
        }
    }
    ok_->setEnabled(true);
    set_note(file_note_);
}

void JoystickSetupDialog::set_note(const QString& text) { note_->setText(text); }

void JoystickSetupDialog::accept() {
    stop_detection();
    if (!ok_->isEnabled()) {
        return;
    }
    if (devices_ == nullptr || selected_ < 0) {
        QDialog::accept();
        return;
    }
    if (controls_path_.empty()) {
        set_note("No home folder is known, so nothing was saved or changed.");
        return;
    }
    // The file as it is now is the base, so that sections written by hand since the start stay.
    platform::ControlsFile file = platform::read_controls_file(controls_path_).controls;
    const platform::ControllerInfo& device = listed_[static_cast<std::size_t>(selected_)];
    edited_[device.guid] = shown_profile();
    for (const auto& [guid, profile] : edited_) {
        std::string name;
        for (const platform::ControllerInfo& listed : listed_) {
            if (listed.guid == guid) {
                name = listed.name;
            }
        }
        // GUIDs are lower case both as SDL gives them and as the reader keeps them.
        platform::ControllerSection* section = nullptr;
        for (platform::ControllerSection& existing : file.devices) {
            if (existing.guid == guid) {
                section = &existing;
            }
        }
        if (section == nullptr) {
            file.devices.push_back(platform::ControllerSection{guid, name, profile});
        } else {
            section->profile = profile;
            if (!name.empty()) {
                section->name = name;
            }
        }
    }
    file.device = device.guid;
    std::string error;
    if (!platform::write_controls_file(controls_path_, file, error)) {
        set_note(QString("Not saved, so nothing was changed: %1").arg(QString::fromStdString(error)));
        return;
    }
    controls_command(*devices_, file);
    refresh_timer_.stop();
    QDialog::accept();
}

void JoystickSetupDialog::reject() {
    stop_detection();
    refresh_timer_.stop();
    QDialog::reject();
}

void show_joystick_setup_dialog(QWidget* owner, platform::ControllerDevices* devices,
                                const std::string& controls_path) {
    JoystickSetupDialog dialog(owner, devices, controls_path);
    dialog.exec();
}

}  // namespace avilo
