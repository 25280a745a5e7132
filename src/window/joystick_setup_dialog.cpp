/*
 * Runs the modal dialog in which the pilot assigns a controller's axes and buttons, sees the
 * result live and saves it to the controls file. The widgets hold the set-up being edited:
 * show_profile writes a whole profile into them and shown_profile reads it back, so presets, stick
 * modes, detection and saving all work by reading a profile, changing it and showing it again. A
 * timer drives refresh, which looks for device changes now and then, draws the selected device's
 * inputs, previews what the model would get and feeds a running detection. Edits are kept per
 * device while the pilot moves between devices, and accept writes them to the file before the
 * running program is told of them. All the widgets must exist before the first profile is shown,
 * since show_profile ends in check_travels, which sets the note and the OK button.
 */
#include "window/joystick_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/control_preview.h"
#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "sim/truncate.h"

namespace avilo {
namespace {

using platform::AxisSource;
using platform::ControllerProfile;

constexpr int buttons_per_lamp_row = 16;
constexpr int named_buttons_per_lamp_row = 6;  // lamps named as SDL names a gamepad's buttons
// Each bar takes three grid columns (label, bar, value), so two bars to a row fill six columns.
constexpr int bars_per_row = 2;
// The area of bars and lamps holds this many rows of bars before it scrolls, whatever the
// device, so that the dialog keeps its size when devices come and go.
constexpr int bar_rows_shown = 4;
constexpr int lamp_rows_shown = 3;
// The widest texts a chooser may show; each chooser is made wide enough for them at once.
constexpr const char* widest_chooser_texts[] = {"Axis 31 (not on this device)", "Button 31 (not on this device)",
                                                "Axis 5 (righttrigger)", "Button 10 (rightshoulder)"};

// The fixed texts of one control row. Detection shows the prompt, and detection_text later uses
// the two end names to report which raw value belongs to which end.
struct RowText {
    const char* name;    // the row's label
    const char* key;     // the start of its widgets' object names, as in the controls file
    const char* prompt;  // what Detect asks the pilot to do
    // The ends in the order the prompt names them, and whether the first is the control's high
    // end (left, up, full), which a joystick sends as low values.
    const char* first_end;
    const char* second_end;
    bool first_is_high;
};

// The order is that of aileron_row, elevator_row and throttle_row: the same index picks a row
// here, in row_sources and in rows_, so the three must be changed together.
constexpr RowText row_texts[] = {
    {"Aileron", "aileron", "Move the aileron stick fully LEFT, then fully right, then let it go", "left", "right", true},
    {"Elevator", "elevator", "Move the elevator stick fully UP (forward), then fully back, then let it go", "up", "back",
     true},
    {"Throttle", "throttle", "Move the throttle fully CLOSED, then to full, and leave it there", "closed", "full", false},
};

// Pointers to members, so that one loop over the rows can read or write the matching axis of any
// profile as profile.*row_sources[r].
AxisSource ControllerProfile::* const row_sources[] = {&ControllerProfile::aileron, &ControllerProfile::elevator,
                                                       &ControllerProfile::throttle};

// A preset button's label, its widget's object name and the profile it fills in. The profile is
// only pointed at; a click copies it before changing anything.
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

// Gives "Axis 5 (righttrigger)" when the device names the input and plain "Axis 5" when the name
// is empty or the list of names is shorter than the index.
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
                  const std::vector<bool>& present, bool none_allowed, int chosen) {
    // Refilling changes the current entry several times. With signals blocked none of these
    // changes reaches travel_edited, which would take them for the pilot's own edits.
    chooser->blockSignals(true);
    chooser->clear();
    if (none_allowed) {
        chooser->addItem("None", -1);
    }
    for (int i = 0; i < count; ++i) {
        // An empty presence list means that each number below count exists. Otherwise the numbers
        // marked absent are left out, which is why an entry's own number is stored as its data:
        // its position in the list may differ.
        if (present.empty() || present[static_cast<std::size_t>(i)]) {
            chooser->addItem(numbered(word, i, names), i);
        }
    }
    // Without this entry, showing a profile and reading it back would lose the assignment. With
    // axis 7 chosen on a device of 4 axes, the list gets "Axis 7 (not on this device)" with 7 as
    // its data, and chosen_number returns 7 again.
    if (chosen >= 0 && chooser->findData(chosen) < 0) {
        chooser->addItem(QString("%1 %2 (not on this device)").arg(word).arg(chosen), chosen);
    }
    // The search is by number, not by position. A number that is not found falls back to the first
    // entry, which is "None" where that is allowed.
    const int found = chooser->findData(chosen);
    chooser->setCurrentIndex(found >= 0 ? found : 0);
    chooser->blockSignals(false);
}

// The axis or button a chooser shows, or none when it shows nothing.
int chosen_number(const QComboBox* chooser, int none) {
    // A chooser with no entries has no current one, and Qt then returns an invalid QVariant. toInt
    // would turn that into 0, a real axis or button, so the caller's own "none" value is returned
    // instead.
    const QVariant data = chooser->currentData();
    return data.isValid() ? data.toInt() : none;
}

// A chooser as wide as the widest text it may show, so that none is cut off and the dialog does
// not change its width with the device.
QComboBox* chooser_box(QWidget* owner, const QString& name) {
    auto* chooser = new QComboBox(owner);
    chooser->setObjectName(name);
    // With AdjustToContents the size hint follows the widest entry. The sample texts are therefore
    // added, measured and cleared again; the minimum width taken from them stays when the real
    // entries come.
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const char* text : widest_chooser_texts) {
        chooser->addItem(text);
    }
    chooser->setMinimumWidth(chooser->sizeHint().width());
    chooser->clear();
    return chooser;
}

// A gamepad's triggers rest at 0, the start of their travel; every other axis rests halfway.
bool is_trigger(const std::string& axis_name) { return axis_name == "lefttrigger" || axis_name == "righttrigger"; }

QSpinBox* travel_box(QWidget* owner, const QString& name) {
    auto* box = new QSpinBox(owner);
    box->setObjectName(name);
    // Qt's default range of 0 to 99 would clip the raw axis values, so the range must be set
    // before any value is shown.
    box->setRange(platform::sdl_axis_min, platform::sdl_axis_max);
    return box;
}

// Called for the lamps on each refresh, so the style sheet is set only when it differs; setting
// one makes Qt work out the widget's style again.
void light(QLabel* lamp, bool on) {
    const char* style =
        on ? "background: #2fbf2f; border: 1px solid #206020;" : "background: #d8d8d8; border: 1px solid #909090;";
    if (lamp->styleSheet() != style) {
        lamp->setStyleSheet(style);
    }
}

// The sign is written for positive values too: 0.5 gives "+0.50", so the side of the centre can be
// read from the text.
QString signed_value(double value) { return QString::asprintf("%+.2f", value); }

// A bar of what the model gets, in thousandths of the control's range, its value beside it.
QProgressBar* model_bar(QWidget* owner, const QString& name, int minimum) {
    auto* bar = new QProgressBar(owner);
    bar->setObjectName(name);
    // The range comes before the value because a QProgressBar ignores a value outside its range.
    // The surfaces use -1000 to 1000 and the throttle 0 to 1000, so a reading of 0.5 stands at 500
    // on either.
    bar->setRange(minimum, 1000);
    bar->setValue(minimum);
    bar->setTextVisible(false);
    bar->setMinimumWidth(110);
    return bar;
}

// A control's position on its bar, rounded to the bar's thousandths.
int bar_value(double value) { return truncate_to_int32(std::round(value * 1000.0)); }

// What Detect found for a row: the axis, the value at each end in the order the prompt named
// them, and the centre where the stick came to rest.
QString detection_text(const RowText& text, const AxisSource& found) {
    // Not reversed, the control's high end lies at the travel's low end.
    const bool first_low = text.first_is_high != found.reverse;
    // For an aileron found on axis 0 from -32768 to 32767 and not reversed, first_low is true and
    // the text is "Aileron: axis 0, left at -32768, right at 32767". Reversed, the two values
    // change places. The throttle's prompt names its low end first, so when not reversed it reads
    // closed at the maximum and full at the minimum.
    QString result = QString("%1: axis %2, %3 at %4, %5 at %6")
                         .arg(text.name)
                         .arg(found.axis)
                         .arg(text.first_end)
                         .arg(first_low ? found.min : found.max)
                         .arg(text.second_end)
                         .arg(first_low ? found.max : found.min);
    if (found.centre != platform::no_centre) {
        result += QString(", centre %1").arg(found.centre);
    }
    return result;
}

}  // namespace

// Takes copies of the ranges and controls, builds the widgets, then lists the devices, which
// selects one and fills the widgets from it. The timer starts last. The devices pointer may be
// null; the dialog then opens without a device.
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
    // This copy is what select_device takes its profiles from for as long as the dialog is open.
    if (devices_ != nullptr) {
        controls_ = devices_->controls();
    }
    if (controls_path_.empty()) {
        file_note_ = "No home folder is known, so the set-up cannot be saved.";
    } else {
        // Only the reader's notes are used from this reading; the profiles come from controls_.
        // The first note is shown with a count of the rest, so three notes give the first and
        // "(and 2 more)". The text is kept in file_note_ because check_travels puts it back
        // whenever the travels are in order.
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
    device_list_->setHeaderLabels({"Device", "Axes", "Buttons", "Read as", "Flying"});
    device_list_->setRootIsDecorated(false);
    device_list_->setMaximumHeight(110);
    device_list_->header()->setStretchLastSection(false);
    device_list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Runs when the pilot picks a line. refresh_devices blocks the list's signals while it
    // rebuilds it, and calls select_device itself where that is needed. With no current item the
    // index is -1, which select_device takes as no device.
    connect(device_list_, &QTreeWidget::currentItemChanged, this, [this] {
        select_device(device_list_->indexOfTopLevelItem(device_list_->currentItem()));
    });

    device_status_ = new QLabel(this);
    device_status_->setObjectName("device_status");
    // The height of one line is kept even while the text is empty, so that the widgets below do
    // not move when a message appears.
    device_status_->setMinimumHeight(device_status_->fontMetrics().height());

    auto* inputs = new QGroupBox("What the device sends", this);
    auto* inputs_layout = new QVBoxLayout(inputs);
    auto* scroll = new QScrollArea(inputs);
    scroll->setObjectName("inputs");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sent = new QWidget(scroll);
    auto* sent_layout = new QVBoxLayout(sent);
    sent_layout->setContentsMargins(0, 0, 0, 0);
    axis_grid_ = new QGridLayout();
    button_grid_ = new QGridLayout();
    button_grid_->setSpacing(2);
    button_grid_->setAlignment(Qt::AlignLeft);
    sent_layout->addLayout(axis_grid_);
    sent_layout->addLayout(button_grid_);
    sent_layout->addStretch();
    scroll->setWidget(sent);
    {
        const QProgressBar bar_probe;
        const QLabel lamp_probe("0");
        // A layout with no single spacing value of its own reports a negative one; 6 pixels stand
        // in for it in the sum.
        const int spacing = axis_grid_->spacing() >= 0 ? axis_grid_->spacing() : 6;
        // With bars 20 high, lamps 16 high and a spacing of 6 this is 4 * 26 + 3 * 18 + 6 = 164.
        // The 2 added to a lamp's height is the spacing given to button_grid_ above, and the two
        // must be kept equal.
        scroll->setFixedHeight(bar_rows_shown * (bar_probe.sizeHint().height() + spacing) +
                               lamp_rows_shown * (lamp_probe.sizeHint().height() + 2) + spacing);
    }
    inputs_layout->addWidget(scroll);

    auto* sent_and_got = new QHBoxLayout();
    sent_and_got->addWidget(inputs, 1);
    sent_and_got->addWidget(build_model_bars());
    controls_tabs_ = build_controls();
    QTabWidget* controls = controls_tabs_;

    auto* preset_row = new QHBoxLayout();
    preset_row->addWidget(new QLabel("Presets:", this));
    for (const Preset& preset : presets) {
        auto* button = new QPushButton(preset.name, this);
        button->setObjectName(preset.object_name);
        // Qt makes push buttons in a dialog auto-default, so that Enter presses the one with the
        // focus. Turned off here, Enter does not apply a preset by accident.
        button->setAutoDefault(false);
        const ControllerProfile* profile = preset.profile;
        // The detection stops first, as its result would otherwise be written over the preset a
        // moment later. Stick mode, travels and the shape of the readings all come from the
        // preset.
        connect(button, &QPushButton::clicked, this, [this, profile] {
            stop_detection();
            // A preset names where a device's controls are; the function buttons and the
            // failsafe are the pilot's own choice, and stay.
            const ControllerProfile shown = shown_profile();
            ControllerProfile filled = *profile;
            for (const FunctionButton& function : function_buttons) {
                filled.*function.member = shown.*function.member;
            }
            filled.failsafe = shown.failsafe;
            show_profile(filled);
        });
        preset_row->addWidget(button);
    }
    preset_row->addStretch();
    preset_row->addWidget(new QLabel("Stick mode:", this));
    stick_mode_ = new QComboBox(this);
    stick_mode_->setObjectName("mode");
    stick_mode_->addItem("None", platform::no_stick_mode);
    for (int mode = 1; mode <= 4; ++mode) {
        stick_mode_->addItem(QString("Mode %1").arg(mode), mode);
    }
    // Connected only after the entries are in: adding the first entry makes it the current one,
    // and that signal would run choose_stick_mode before the rest of the dialog is built.
    connect(stick_mode_, &QComboBox::currentIndexChanged, this, &JoystickSetupDialog::choose_stick_mode);
    preset_row->addWidget(stick_mode_);
    auto* detect_all = new QPushButton("Detect all", this);
    detect_all->setObjectName("detect_all");
    detect_all->setAutoDefault(false);
    connect(detect_all, &QPushButton::clicked, this, [this] {
        // The list of results is emptied because finish_detection appends to it, one line a row.
        detected_->clear();
        start_detection(aileron_row);
        // The other rows are queued only if the first detection really began. start_detection
        // leaves detecting_ at -1 when no device can be read, and a queue left behind would have
        // nothing to run it.
        if (detecting_ == aileron_row) {
            detect_next_ = {elevator_row, throttle_row};
        }
    });
    preset_row->addWidget(detect_all);

    prompt_ = new QLabel(this);
    prompt_->setObjectName("prompt");
    QFont bold = prompt_->font();
    bold.setBold(true);
    prompt_->setFont(bold);
    prompt_->setWordWrap(true);
    detected_ = new QLabel(this);
    detected_->setObjectName("detected");
    detected_->setWordWrap(true);
    // Room for three lines, one for each row that Detect all reports.
    detected_->setMinimumHeight(3 * detected_->fontMetrics().lineSpacing());
    detected_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setWordWrap(true);
    // Two lines are kept for it, so that a note coming or going does not move OK and Cancel.
    note_->setMinimumHeight(2 * note_->fontMetrics().lineSpacing());
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // accept and reject are virtual, so although the base class is named here, this dialog's own
    // versions run, with their saving and their stopping of the timer.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(device_list_);
    layout->addWidget(device_status_);
    layout->addLayout(sent_and_got);
    layout->addWidget(controls);
    layout->addLayout(preset_row);
    layout->addWidget(prompt_);
    layout->addWidget(detected_);
    layout->addWidget(note_);
    layout->addWidget(buttons);

    set_note(file_note_);
    refresh_devices();
    // With no device selected the widgets still need a complete profile, since shown_profile may
    // be called at any time, as by a preset button.
    if (selected_ < 0) {
        show_profile(platform::identity_profile);
    }
    connect(&refresh_timer_, &QTimer::timeout, this, &JoystickSetupDialog::refresh);
    refresh_timer_.start(refresh_ms);
}

// Makes the display half of each entry in rows_ (bar and reading); build_controls makes the half
// that is edited. Both must have run before refresh or show_profile touches the rows.
QWidget* JoystickSetupDialog::build_model_bars() {
    auto* group = new QGroupBox("What the model gets", this);
    auto* grid = new QGridLayout(group);
    for (int r = 0; r < 3; ++r) {
        const QString key = row_texts[r].key;
        ControlRow& row = rows_[r];
        row.model = model_bar(this, key + "_model", r == throttle_row ? 0 : -1000);
        row.reads = new QLabel(this);
        row.reads->setObjectName(key + "_reads");
        row.reads->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for one digit more than signed_value writes, so that the bar beside it keeps its
        // width as the sign and digits change.
        row.reads->setMinimumWidth(row.reads->fontMetrics().horizontalAdvance("+0.000"));
        grid->addWidget(new QLabel(row_texts[r].name, this), r, 0);
        grid->addWidget(row.model, r, 1);
        grid->addWidget(row.reads, r, 2);
    }
    zoom_in_reads_ = new QLabel(this);
    zoom_in_reads_->setObjectName("zoom_in_reads");
    zoom_out_reads_ = new QLabel(this);
    zoom_out_reads_->setObjectName("zoom_out_reads");
    grid->addWidget(new QLabel("Zoom in", this), 3, 0);
    grid->addWidget(zoom_in_reads_, 3, 1);
    grid->addWidget(new QLabel("Zoom out", this), 4, 0);
    grid->addWidget(zoom_out_reads_, 4, 1);
    grid->setRowStretch(5, 1);
    return group;
}

// Builds the pages of editing widgets and connects them. The choosers stay empty here, because
// their entries depend on the selected device and are filled by show_profile.
QTabWidget* JoystickSetupDialog::build_controls() {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("controls");
    auto* axes = new QWidget(tabs);
    auto* grid = new QGridLayout(axes);
    int column = 0;
    // The titles fill the columns from left to right, so their order must match the column numbers
    // given to the widgets in the loop below.
    for (const char* title : {"", "Axis or button", "Reverse", "Travel from", "to", "Centre", ""}) {
        grid->addWidget(new QLabel(title, this), 0, column++);
    }
    auto* shapes = new QWidget(tabs);
    auto* shape_grid = new QGridLayout(shapes);
    column = 0;
    for (const char* title : {"", "Deadband", "Expo", "Rate", "Low rate", "Trim"}) {
        shape_grid->addWidget(new QLabel(title, this), 0, column++);
    }
    for (int r = 0; r < 3; ++r) {
        const QString key = row_texts[r].key;
        ControlRow& row = rows_[r];
        row.axis = chooser_box(this, key + "_axis");
        row.reverse = new QCheckBox(this);
        row.reverse->setObjectName(key + "_reverse");
        row.min = travel_box(this, key + "_min");
        row.max = travel_box(this, key + "_max");
        // One call makes all the shape boxes of a row, but they are shown on two pages: the centre
        // stands beside the travel it must lie in, the others on the "Reading" page.
        row.shape = make_shape_row(this, key);
        row.detect = new QPushButton("Detect", this);
        row.detect->setObjectName(key + "_detect");
        row.detect->setAutoDefault(false);
        // The same button starts and stops. A single detection empties the queue first, since rows
        // left from a stopped Detect all would otherwise run after it.
        connect(row.detect, &QPushButton::clicked, this, [this, r] {
            if (detecting_ == r) {
                stop_detection();
            } else {
                detect_next_.clear();
                detected_->clear();
                start_detection(r);
            }
        });
        // A change of axis, direction or travel makes the centre stale and goes through
        // travel_edited. The centre's own box calls only check_travels; through travel_edited a
        // typed centre would be wiped at once.
        connect(row.axis, &QComboBox::currentIndexChanged, this, [this, r] { travel_edited(r); });
        connect(row.reverse, &QCheckBox::toggled, this, [this, r] { travel_edited(r); });
        connect(row.min, &QSpinBox::valueChanged, this, [this, r] { travel_edited(r); });
        connect(row.max, &QSpinBox::valueChanged, this, [this, r] { travel_edited(r); });
        connect(row.shape.centre, &QSpinBox::valueChanged, this, &JoystickSetupDialog::check_travels);
        const int line = r + 1;
        grid->addWidget(new QLabel(row_texts[r].name, this), line, 0);
        grid->addWidget(row.axis, line, 1);
        grid->addWidget(row.reverse, line, 2);
        grid->addWidget(row.min, line, 3);
        grid->addWidget(row.max, line, 4);
        grid->addWidget(row.shape.centre, line, 5);
        grid->addWidget(row.detect, line, 6);
        shape_grid->addWidget(new QLabel(row_texts[r].name, this), line, 0);
        int place = 1;
        for (QDoubleSpinBox* box : {row.shape.deadband, row.shape.expo, row.shape.rate, row.shape.low_rate,
                                    row.shape.trim}) {
            shape_grid->addWidget(box, line, place++);
        }
    }
    zoom_in_ = chooser_box(this, "zoom_in_button");
    zoom_out_ = chooser_box(this, "zoom_out_button");
    grid->addWidget(new QLabel("Zoom in", this), 4, 0);
    grid->addWidget(zoom_in_, 4, 1);
    grid->addWidget(new QLabel("Zoom out", this), 5, 0);
    grid->addWidget(zoom_out_, 5, 1);
    grid->setRowStretch(6, 1);
    shape_grid->setRowStretch(4, 1);

    auto* buttons = new QWidget(tabs);
    auto* button_grid = new QGridLayout(buttons);
    constexpr int per_column = (function_count + 1) / 2;
    for (int f = 0; f < function_count; ++f) {
        const FunctionButton& function = function_buttons[f];
        functions_[f].button = chooser_box(this, function.key);
        functions_[f].reads = new QLabel(this);
        functions_[f].reads->setObjectName(QString(function.key).replace("_button", "_reads"));
        functions_[f].reads->setMinimumWidth(functions_[f].reads->fontMetrics().horizontalAdvance("held"));
        const int line = f % per_column;
        const int place = (f / per_column) * 3;
        button_grid->addWidget(new QLabel(function.name, this), line, place);
        button_grid->addWidget(functions_[f].button, line, place + 1);
        button_grid->addWidget(functions_[f].reads, line, place + 2);
    }
    failsafe_ = new QCheckBox("Failsafe: when the device goes in flight, close the throttle and centre the surfaces",
                              this);
    failsafe_->setObjectName("failsafe");
    // Spans six columns, the two blocks of label, chooser and reading, on the line below the last
    // function.
    button_grid->addWidget(failsafe_, per_column, 0, 1, 6);
    button_grid->setRowStretch(per_column + 1, 1);

    // This page must stay the first: start_detection turns to page 0 to show the row being filled.
    tabs->addTab(axes, "Axes");
    tabs->addTab(shapes, "Reading");
    tabs->addTab(buttons, "Buttons");
    return tabs;
}

// Runs for a pilot's edit and also while show_profile sets the boxes. filling_ tells the two
// apart, so that only a pilot's edit clears the centre.
void JoystickSetupDialog::travel_edited(int row) {
    // A centre belongs to the axis and travel it was found on, and goes with them.
    if (!filling_) {
        rows_[row].shape.centre->setValue(platform::no_centre);
    }
    // Called here even though clearing the centre may already have led to it: a centre that was
    // none does not change and sends no signal, while the travel did change.
    check_travels();
}

// Reads the whole profile, which already holds the mode just picked, lets the mode lay out its
// axes and shows the result. "None" leaves the axes as they are. show_profile sets this same
// chooser, and the filling_ check keeps that from starting the step over again.
void JoystickSetupDialog::choose_stick_mode() {
    if (filling_) {
        return;
    }
    ControllerProfile profile = shown_profile();
    if (profile.mode != platform::no_stick_mode) {
        platform::apply_stick_mode(profile, profile.mode);
        // The centres were found on the axes the mode has just replaced.
        for (AxisSource ControllerProfile::* source : row_sources) {
            (profile.*source).centre = platform::no_centre;
        }
    }
    show_profile(profile);
}

void JoystickSetupDialog::refresh_devices() {
    std::vector<platform::ControllerInfo> devices;
    std::int32_t in_use = -1;
    if (devices_ != nullptr) {
        devices = devices_->list_controllers();
        in_use = devices_->controller_in_use();
    }
    // Most checks end here. Rebuilding an unchanged list would take away the pilot's scroll
    // position and focus for nothing.
    if (devices == listed_ && in_use == in_use_) {
        return;
    }
    // The order matters from here: the selected device's instance and its edits are read through
    // listed_ and selected_, so both must be taken before the new list replaces the old one.
    in_use_ = in_use;
    const std::int32_t was_selected = selected_ >= 0 ? listed_[static_cast<std::size_t>(selected_)].instance : -1;
    remember_edits();
    listed_ = std::move(devices);
    // The old index means nothing in the new list. At -1 it also makes the remember_edits call
    // inside select_device do nothing, so the old widgets' profile is not stored under a wrong
    // device.
    selected_ = -1;
    int select = -1;
    // Clearing the list and setting the current item would each call select_device, which would
    // stop a running detection and load profiles from a half-built list.
    device_list_->blockSignals(true);
    device_list_->clear();
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const platform::ControllerInfo& device = listed_[i];
        auto* item = new QTreeWidgetItem(device_list_);
        // Devices of one name are told apart by their place among those of that name in SDL's list.
        int same_name = 0;
        // Counts up to and including the device itself, so the second of two devices named "Pad"
        // gets same_name 2 and place 2 and is listed as "Pad #2". A name that occurs once gets no
        // number.
        int place = 0;
        for (std::size_t other = 0; other < listed_.size(); ++other) {
            if (listed_[other].name == device.name) {
                ++same_name;
                if (other <= i) {
                    ++place;
                }
            }
        }
        QString name = QString::fromStdString(device.name);
        if (same_name > 1) {
            name += QString(" #%1").arg(place);
        }
        int buttons = device.buttons;
        // Where the device says which of its buttons exist, only those are counted, to agree with
        // the lamps and choosers.
        if (!device.button_present.empty()) {
            buttons = static_cast<int>(std::count(device.button_present.begin(), device.button_present.end(), true));
        }
        item->setText(0, name);
        item->setText(1, QString::number(device.axes));
        item->setText(2, QString::number(buttons));
        item->setText(3, device.gamepad ? "Gamepad" : "Joystick");
        if (device.instance == in_use) {
            item->setText(4, "in use");
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int column = 0; column < 5; ++column) {
                item->setFont(column, bold);
            }
        }
        // The device selected before wins over the one in use, wherever each stands. With the one
        // in use at 0 and the earlier one at 2, select becomes 0 and then 2; the other way round,
        // the second test fails because select is already set.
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
    device_status_->setText(listed_.empty() ? "No controller is plugged in" : "");
    // The same device is still there, perhaps at another index. Only the index is updated, so the
    // widgets, the pilot's edits and a running detection go on undisturbed.
    if (was_selected >= 0 && select >= 0 && listed_[static_cast<std::size_t>(select)].instance == was_selected) {
        selected_ = select;
        return;
    }
    // The earlier device is gone, or there was none. select_device then loads the new choice, or
    // shows the state without a device when select is -1.
    if (select < 0 || listed_[static_cast<std::size_t>(select)].instance != was_selected) {
        select_device(select);
    } else {
        selected_ = select;
    }
}

// Must run while selected_, listed_ and loaded_profile_ still belong to the device on show. The
// key is the GUID and twin index rather than the instance, so that edits are found again when a
// device is looked up under a new instance.
void JoystickSetupDialog::remember_edits() {
    if (selected_ < 0) {
        return;
    }
    const platform::ControllerInfo& device = listed_[static_cast<std::size_t>(selected_)];
    const DeviceKey key{device.guid, device.twin_index};
    const ControllerProfile shown = shown_profile();
    // A profile changed back to what was loaded is no edit, and its entry goes. Devices that were
    // only looked at therefore get no entry here.
    if (shown == loaded_profile_) {
        edited_.erase(key);
    } else {
        edited_[key] = shown;
    }
}

// Stores the edits of the device being left, then loads the new one's profile, inputs and widgets.
// An index outside the list means no device: the inputs are emptied and the identity profile is
// shown.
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
    loaded_profile_ = platform::profile_for_device(controls_, device.guid, device.gamepad, device.twin_index);
    // A device set up here for the first time gets the failsafe; one with a section keeps its own.
    if (platform::find_device_section(controls_, device.guid, device.twin_index) == nullptr) {
        loaded_profile_.failsafe = true;
    }
    // The edits made earlier in this dialog are shown in place of the loaded profile, but
    // loaded_profile_ keeps the loaded one, as remember_edits compares against it.
    const auto edited = edited_.find(DeviceKey{device.guid, device.twin_index});
    rebuild_inputs(device);
    show_profile(edited != edited_.end() ? edited->second : loaded_profile_);
    // Fills the new bars and lamps at once instead of leaving them at rest until the next tick.
    refresh();
}

void JoystickSetupDialog::rebuild_inputs(const platform::ControllerInfo& device) {
    for (QGridLayout* grid : {axis_grid_, button_grid_}) {
        // Deleting a layout item does not delete its widget, so both are deleted. The vectors
        // below hold plain pointers to these widgets and must be emptied before refresh next walks
        // them.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    axis_bars_.clear();
    axis_values_.clear();
    button_lamps_.clear();
    for (int a = 0; a < device.axes; ++a) {
        // The list of names may be shorter than the number of axes, so the index is checked before
        // the name is read. An axis without a name is drawn with the full range.
        const bool trigger = a < static_cast<int>(device.axis_names.size()) &&
                             is_trigger(device.axis_names[static_cast<std::size_t>(a)]);
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QString("axis_bar_%1").arg(a));
        bar->setRange(trigger ? 0 : platform::sdl_axis_min, platform::sdl_axis_max);
        bar->setValue(0);
        // The value stands beside the bar in one colour, not over the bar in two.
        bar->setTextVisible(false);
        bar->setMinimumWidth(110);
        auto* value = new QLabel("0", this);
        value->setObjectName(QString("axis_value_%1").arg(a));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A fixed width with room for one digit more than "-32768" needs, so that the bars do not
        // change length as the values move.
        value->setFixedWidth(value->fontMetrics().horizontalAdvance("-000000"));
        auto* label = new QLabel(numbered("Axis", a, device.axis_names), this);
        // Axis 3 goes to row 3 / 2 = 1 and to column (3 % 2) * 3 = 3, the right-hand half.
        const int column = (a % bars_per_row) * 3;
        axis_grid_->addWidget(label, a / bars_per_row, column);
        axis_grid_->addWidget(bar, a / bars_per_row, column + 1);
        axis_grid_->addWidget(value, a / bars_per_row, column + 2);
        axis_bars_.push_back(bar);
        axis_values_.push_back(value);
    }
    // One named button is enough for the shorter rows, since all lamps share one width and names
    // are wider than numbers.
    const bool any_named = std::any_of(device.button_names.begin(), device.button_names.end(),
                                       [](const std::string& name) { return !name.empty(); });
    const int per_row = any_named ? named_buttons_per_lamp_row : buttons_per_lamp_row;
    int lamp_width = fontMetrics().horizontalAdvance("0000");
    // The widest name, with two digits' width to spare, sets the width of all lamps, so that they
    // line up in columns.
    for (const std::string& name : device.button_names) {
        lamp_width = std::max(lamp_width, fontMetrics().horizontalAdvance(QString::fromStdString(name) + "00"));
    }
    // place counts the lamps drawn and b the device's buttons. With buttons 0, 1 and 3 present,
    // button 3 takes place 2, so the absent one leaves no gap.
    int place = 0;
    for (int b = 0; b < device.buttons; ++b) {
        if (!has_button(device, b)) {
            continue;
        }
        const bool named = b < static_cast<int>(device.button_names.size()) &&
                           !device.button_names[static_cast<std::size_t>(b)].empty();
        const QString text =
            named ? QString::fromStdString(device.button_names[static_cast<std::size_t>(b)]) : QString::number(b);
        auto* lamp = new QLabel(text, this);
        lamp->setObjectName(QString("button_lamp_%1").arg(b));
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFixedWidth(lamp_width);
        lamp->setToolTip(QString("Button %1").arg(b));
        light(lamp, false);
        button_grid_->addWidget(lamp, place / per_row, place % per_row);
        ++place;
        // The button's number is kept with its lamp because the position in this vector is not the
        // number once a button has been skipped.
        button_lamps_.emplace_back(b, lamp);
    }
}

// Fills the choosers for the selected device and has each show the profile's number. Without a
// device they are filled from a default ControllerInfo, and the profile's own assignments still
// appear.
void JoystickSetupDialog::rebuild_choosers(const ControllerProfile& profile) {
    platform::ControllerInfo device;
    if (selected_ >= 0) {
        device = listed_[static_cast<std::size_t>(selected_)];
    }
    // Only the throttle may be set to "None"; aileron and elevator must each name an axis. The
    // empty list passed for presence offers every axis the device counts.
    for (int r = 0; r < 3; ++r) {
        fill_chooser(rows_[r].axis, "Axis", device.axes, device.axis_names, {}, r == throttle_row,
                     (profile.*row_sources[r]).axis);
    }
    fill_chooser(zoom_in_, "Button", device.buttons, device.button_names, device.button_present, true,
                 profile.zoom_in_button);
    fill_chooser(zoom_out_, "Button", device.buttons, device.button_names, device.button_present, true,
                 profile.zoom_out_button);
    for (int f = 0; f < function_count; ++f) {
        fill_chooser(functions_[f].button, "Button", device.buttons, device.button_names, device.button_present, true,
                     profile.*function_buttons[f].member);
    }
}

// Reads the widgets into a profile: the inverse of show_profile. Refresh, detection, presets and
// saving all start from it, so each sees edits that have not been saved.
ControllerProfile JoystickSetupDialog::shown_profile() const {
    // Starts from the profile last shown, so that any field without a widget comes through
    // unchanged.
    ControllerProfile profile = showing_profile_;
    for (int r = 0; r < 3; ++r) {
        const ControlRow& row = rows_[r];
        AxisSource& source = profile.*row_sources[r];
        source.axis = chosen_number(row.axis, platform::no_axis);
        source.reverse = row.reverse->isChecked();
        source.min = row.min->value();
        source.max = row.max->value();
        read_shape(row.shape, source);
    }
    profile.zoom_in_button = chosen_number(zoom_in_, platform::no_button);
    profile.zoom_out_button = chosen_number(zoom_out_, platform::no_button);
    for (int f = 0; f < function_count; ++f) {
        profile.*function_buttons[f].member = chosen_number(functions_[f].button, platform::no_button);
    }
    profile.mode = chosen_number(stick_mode_, platform::no_stick_mode);
    profile.failsafe = failsafe_->isChecked();
    return profile;
}

// Puts a whole profile into the widgets, with filling_ set so that the handlers do not take the
// changes for the pilot's edits.
void JoystickSetupDialog::show_profile(const ControllerProfile& profile) {
    filling_ = true;
    // Kept as the base from which shown_profile starts, so it must be replaced together with the
    // widgets' contents.
    showing_profile_ = profile;
    rebuild_choosers(profile);
    for (int r = 0; r < 3; ++r) {
        const AxisSource& source = profile.*row_sources[r];
        rows_[r].reverse->setChecked(source.reverse);
        rows_[r].min->setValue(source.min);
        rows_[r].max->setValue(source.max);
        show_shape(rows_[r].shape, source);
    }
    const int mode = stick_mode_->findData(profile.mode);
    // A mode that the chooser does not list is shown as its first entry, "None".
    stick_mode_->setCurrentIndex(mode >= 0 ? mode : 0);
    failsafe_->setChecked(profile.failsafe);
    filling_ = false;
    // The boxes change one at a time, so checks made on the way may have seen a new start beside
    // an old end. This last one judges the finished set.
    check_travels();
}

// One tick of the timer, also called directly when a device is selected. The device list is looked
// at only on every refreshes_per_device_check-th call, before the inputs are read, so that the
// reading uses the current selection.
void JoystickSetupDialog::refresh() {
    ++refresh_count_;
    if (refresh_count_ % refreshes_per_device_check == 0) {
        refresh_devices();
    }
    if (devices_ == nullptr || selected_ < 0) {
        return;
    }
    platform::ControllerInputs inputs;
    // A failed reading leaves the last values on show; a device that has gone is dropped by a
    // later check of the list.
    if (!devices_->read_controller(listed_[static_cast<std::size_t>(selected_)].instance, inputs)) {
        return;
    }
    // The bars were made from the device's description and the values come from the reading. Both
    // counts are checked, so that a difference between them does not read past either.
    for (std::size_t a = 0; a < axis_bars_.size() && static_cast<int>(a) < inputs.axis_count; ++a) {
        axis_bars_[a]->setValue(inputs.axes[a]);
        axis_values_[a]->setText(QString::number(inputs.axes[a]));
    }
    for (const auto& [button, lamp] : button_lamps_) {
        if (button < inputs.button_count) {
            light(lamp, inputs.buttons[button]);
        }
    }
    // Taken from the widgets rather than from the file, so the preview follows each edit at once
    // and the pilot can judge it before pressing OK.
    const ControllerProfile profile = shown_profile();
    const ControlPreview preview = preview_controls(profile, inputs, x_range_, y_range_);
    rows_[aileron_row].reads->setText(signed_value(preview.aileron));
    rows_[elevator_row].reads->setText(signed_value(preview.elevator));
    rows_[throttle_row].reads->setText(QString::asprintf("%.2f", preview.throttle));
    rows_[aileron_row].model->setValue(bar_value(preview.aileron));
    rows_[elevator_row].model->setValue(bar_value(preview.elevator));
    rows_[throttle_row].model->setValue(bar_value(preview.throttle));
    zoom_in_reads_->setText(preview.zoom_in ? "held" : "-");
    zoom_out_reads_->setText(preview.zoom_out ? "held" : "-");
    for (int f = 0; f < function_count; ++f) {
        const std::int32_t button = profile.*function_buttons[f].member;
        const bool held = platform::button_held(button, inputs);
        functions_[f].reads->setText(held ? "held" : "-");
    }
    // Comes last because a finished detection rewrites the widgets, while the values above were
    // drawn from the profile read before it.
    if (detecting_ >= 0 && take_detection_sample(detection_, inputs)) {
        finish_detection();
    }
}

// Begins detection on one row, ending any that runs on another. The reading taken here is the
// state at rest that detection starts from, so the control should not be moved yet.
void JoystickSetupDialog::start_detection(int row) {
    stop_detection();
    platform::ControllerInputs rest;
    if (devices_ == nullptr || selected_ < 0 ||
        !devices_->read_controller(listed_[static_cast<std::size_t>(selected_)].instance, rest)) {
        prompt_->setText("No device to detect on.");
        // A failed start also ends a Detect all, as when the device is unplugged between two rows.
        detect_next_.clear();
        return;
    }
    // True for the sticks, which the prompt asks the pilot to let go at the end, and false for the
    // throttle, which is left at full.
    start_axis_detection(detection_, rest, row != throttle_row);
    // The rows that the detection fills stand on the first page.
    controls_tabs_->setCurrentIndex(0);
    detecting_ = row;
    rows_[row].detect->setText("Stop");
    prompt_->setText(row_texts[row].prompt);
}

// Does nothing when no detection runs, so that the result left in the prompt by finish_detection
// is not wiped. The queue is not touched: finish_detection calls this between rows and still needs
// it, so whoever starts a new detection must reset it.
void JoystickSetupDialog::stop_detection() {
    if (detecting_ >= 0) {
        rows_[detecting_].detect->setText("Detect");
        detecting_ = -1;
        prompt_->clear();
    }
}

void JoystickSetupDialog::finish_detection() {
    // The row and the result are copied first: stop_detection sets detecting_ to -1, and the next
    // row's detection uses detection_ again.
    const int row = detecting_;
    const AxisSource found = detection_.result;
    stop_detection();
    // The row's axis, direction, travel and centre are what was found; the shape of its reading
    // stays as the pilot set it.
    ControllerProfile profile = shown_profile();
    AxisSource& source = profile.*row_sources[row];
    source.axis = found.axis;
    source.reverse = found.reverse;
    source.min = found.min;
    source.max = found.max;
    source.centre = found.centre;
    // Setting the boxes through show_profile keeps filling_ set, so the centre just found is not
    // cleared as it would be after a pilot's edit.
    show_profile(profile);
    const QString result = detection_text(row_texts[row], found);
    prompt_->setText(result);
    // Detect all goes on to the next row at once; what each row found stays here to be read.
    detected_->setText(detected_->text().isEmpty() ? result : detected_->text() + "\n" + result);
    if (!detect_next_.empty()) {
        // Taken out of the queue before it starts, since start_detection may empty the queue.
        // After the aileron, {elevator, throttle} becomes {throttle} and the elevator begins.
        const int next = detect_next_.front();
        detect_next_.erase(detect_next_.begin());
        start_detection(next);
    }
}

// Decides whether OK can be pressed. The first row at fault gives the note and ends the check, so
// a second fault shows only when the first is put right. A start of 5000 with an end of -5000 is
// refused; equal ends pass this test.
void JoystickSetupDialog::check_travels() {
    for (int r = 0; r < 3; ++r) {
        if (rows_[r].min->value() > rows_[r].max->value()) {
            set_note(QString("The %1 travel's start lies above its end; swap them or tick Reverse.")
                         .arg(QString(row_texts[r].key)));
            ok_->setEnabled(false);
            return;
        }
        // A centre on either end of the travel counts as inside, and no_centre is accepted
        // whatever the travel is.
        const int centre = rows_[r].shape.centre->value();
        if (centre != platform::no_centre && (centre < rows_[r].min->value() || centre > rows_[r].max->value())) {
            set_note(QString("The %1 centre lies outside its travel; move it inside or set it to none.")
                         .arg(QString(row_texts[r].key)));
            ok_->setEnabled(false);
            return;
        }
    }
    // Reached only when all the rows are in order. The note goes back to what was found on reading
    // the file, or to nothing.
    ok_->setEnabled(true);
    set_note(file_note_);
}

void JoystickSetupDialog::set_note(const QString& text) { note_->setText(text); }

// A device that gives no presence list is taken to have every button asked about. Where there is a
// list, a number beyond its end counts as absent.
bool JoystickSetupDialog::has_button(const platform::ControllerInfo& device, int button) const {
    return device.button_present.empty() ||
           (button < static_cast<int>(device.button_present.size()) &&
            device.button_present[static_cast<std::size_t>(button)]);
}

// Saves and closes, or stays open with a note when saving fails. The file is written before the
// running program is changed, so the two do not part ways on a failed write.
void JoystickSetupDialog::accept() {
    stop_detection();
    // The button's state is the result of check_travels, so it also holds back a call that did not
    // come from the button.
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
    // The selected device is written even when nothing was edited, so that pressing OK gives it a
    // section of its own. The other entries are those collected by remember_edits.
    edited_[DeviceKey{device.guid, device.twin_index}] = shown_profile();
    for (const auto& [key, profile] : edited_) {
        const auto& [guid, index] = key;
        // Stays empty when the edited device is no longer plugged in. An existing section then
        // keeps the name it has.
        std::string name;
        for (const platform::ControllerInfo& listed : listed_) {
            if (listed.guid == guid) {
                name = listed.name;
            }
        }
        // The set-up is the device's own for every plane: its twin's section and the sections
        // for single planes stay as they are. GUIDs are lower case both as SDL gives them and as
        // the reader keeps them.
        platform::ControllerSection* section = nullptr;
        // Looked up afresh for each edit, because push_back below may move the sections and leave
        // an older pointer dangling. The loop runs to the end, so of several matching sections the
        // last is updated.
        for (platform::ControllerSection& existing : file.devices) {
            if (existing.guid == guid && existing.index == index && existing.plane.empty()) {
                section = &existing;
            }
        }
        if (section == nullptr) {
            file.devices.push_back(platform::ControllerSection{guid, name, profile, index});
        } else {
            section->profile = profile;
            if (!name.empty()) {
                section->name = name;
            }
        }
    }
    // The device on show when OK is pressed becomes the file's chosen device; its twin index tells
    // it from another with the same GUID.
    file.device = device.guid;
    file.device_index = device.twin_index;
    std::string error;
    // On failure the dialog stays open with its edits, so the pilot can try again or cancel.
    if (!platform::write_controls_file(controls_path_, file, error)) {
        set_note(QString("Not saved, so nothing was changed: %1").arg(QString::fromStdString(error)));
        return;
    }
    // Only now does the running program take over the set-up, and it gets the same contents that
    // were written.
    controls_command(*devices_, file);
    refresh_timer_.stop();
    QDialog::accept();
}

// Nothing needs undoing, as edits live only in this dialog until accept writes them. Escape and
// the window's close button come here too.
void JoystickSetupDialog::reject() {
    stop_detection();
    refresh_timer_.stop();
    QDialog::reject();
}

void show_joystick_setup_dialog(QWidget* owner, platform::ControllerDevices* devices,
                                const std::string& controls_path) {
    // exec returns only once the dialog is closed, so it can live on the stack. Its event loop
    // keeps the refresh timer running meanwhile.
    JoystickSetupDialog dialog(owner, devices, controls_path);
    dialog.exec();
}

}  // namespace avilo
