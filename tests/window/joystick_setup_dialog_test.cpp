#include "window/joystick_setup_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "controls/control_mapping.h"
#include "controls/control_preview.h"
#include "controls/joystick.h"
#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

// The set-up dialog under Qt's offscreen platform, on SDL's virtual joystick: an 8-axis
// transmitter whose channels 0, 1 and 2 are throttle, aileron and elevator over 80 % of the
// travel. The dialog is driven through its widgets, one read of the device at a time.

namespace avilo {
namespace {

using platform::ControlsFile;

constexpr std::int16_t travel = 26214;  // 80 % of SDL's travel

// The TAER preset as OK writes it for a device set up for the first time: with the failsafe on.
platform::ControllerProfile taer_set_up() {
    platform::ControllerProfile profile = platform::transmitter_taer_profile;
    profile.failsafe = true;
    return profile;
}

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

template <typename Widget>
Widget* find(QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class JoystickSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().joystick = &device_;
        platform::services().controllers = &device_;
        device_.set_controls(ControlsFile{});
        ASSERT_TRUE(platform::attach_virtual_joystick(platform::VirtualJoystickDesc{8, 4, false, "Transmitter"}));
        move(-travel, 0, 0);  // throttle closed at the stick's low end, sticks centred
        path_ = folder_.file("config/avilowin/controls.ini");
    }
    void TearDown() override {
        platform::detach_virtual_joystick();
        device_.set_controls(ControlsFile{});
        testing::reset_program_state();
    }

    static void move(std::int16_t throttle, std::int16_t aileron, std::int16_t elevator) {
        platform::set_virtual_joystick_axis(0, throttle);
        platform::set_virtual_joystick_axis(1, aileron);
        platform::set_virtual_joystick_axis(2, elevator);
    }

    // Moves one axis through the values, a read of the dialog after each, then holds the last
    // until the detection has seen it still.
    static void sweep(JoystickSetupDialog& dialog, int axis, std::initializer_list<std::int16_t> values) {
        for (const std::int16_t value : values) {
            platform::set_virtual_joystick_axis(axis, value);
            dialog.refresh();
        }
        for (int i = 0; i <= detection_still_samples; ++i) {
            dialog.refresh();
        }
    }

    std::string guid() { return device_.list_controllers().at(0).guid; }

    platform::SdlJoystick device_;
    testing::TempFolder folder_;
    std::string path_;
};

TEST_F(JoystickSetupDialogTest, DetectFillsTheRowOfEachControlThatIsMoved) {
    JoystickSetupDialog dialog(nullptr, &device_, path_);
    QTreeWidget* devices = find<QTreeWidget>(dialog, "devices");
    ASSERT_EQ(devices->topLevelItemCount(), 1);
    EXPECT_EQ(devices->topLevelItem(0)->text(0).toStdString(), "Transmitter");
    EXPECT_EQ(devices->topLevelItem(0)->text(1).toStdString(), "8");

    // Detect all: the aileron left first, the elevator pushed up first (this transmitter sends
    // up as high values, so it is reversed), the throttle from closed to full, left there. It
    // shows the page of the rows it fills.
    QTabWidget* pages = find<QTabWidget>(dialog, "controls");
    pages->setCurrentIndex(2);
    find<QPushButton>(dialog, "detect_all")->click();
    EXPECT_EQ(pages->tabText(pages->currentIndex()).toStdString(), "Axes");
    EXPECT_EQ(find<QLabel>(dialog, "prompt")->text().toStdString(),
              "Move the aileron stick fully LEFT, then fully right, then let it go");
    sweep(dialog, 1, {-travel, 0, travel, 0});
    EXPECT_EQ(find<QLabel>(dialog, "prompt")->text().toStdString(),
              "Move the elevator stick fully UP (forward), then fully back, then let it go");
    // What the aileron's row found stays to be read while the elevator is asked for.
    EXPECT_EQ(find<QLabel>(dialog, "detected")->text().toStdString(),
              "Aileron: axis 1, left at -26214, right at 26214, centre 0");
    sweep(dialog, 2, {travel, -travel, 0});
    EXPECT_EQ(find<QLabel>(dialog, "prompt")->text().toStdString(),
              "Move the throttle fully CLOSED, then to full, and leave it there");
    sweep(dialog, 0, {0, travel});
    // The throttle's closed end comes in by one unit, over which it reads exactly closed.
    EXPECT_EQ(find<QLabel>(dialog, "prompt")->text().toStdString(), "Throttle: axis 0, closed at -26213, full at 26214");
    EXPECT_EQ(find<QLabel>(dialog, "detected")->text().toStdString(),
              "Aileron: axis 1, left at -26214, right at 26214, centre 0\n"
              "Elevator: axis 2, up at 26214, back at -26214, centre 0\n"
              "Throttle: axis 0, closed at -26213, full at 26214");

    struct Row {
        const char* name;
        int axis;
        bool reverse;
        int min;
    };
    const Row rows[] = {{"aileron", 1, false, -travel}, {"elevator", 2, true, -travel}, {"throttle", 0, true, -26213}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string key = row.name;
        EXPECT_EQ(find<QComboBox>(dialog, (key + "_axis").c_str())->currentData().toInt(), row.axis);
        EXPECT_EQ(find<QCheckBox>(dialog, (key + "_reverse").c_str())->isChecked(), row.reverse);
        EXPECT_EQ(find<QSpinBox>(dialog, (key + "_min").c_str())->value(), row.min);
        EXPECT_EQ(find<QSpinBox>(dialog, (key + "_max").c_str())->value(), travel);
    }
    // What each control reads now, through the profile found: throttle closed, sticks centred.
    move(-travel, 0, 0);
    dialog.refresh();
    EXPECT_EQ(find<QLabel>(dialog, "throttle_reads")->text().toStdString(), "0.00");
    EXPECT_EQ(find<QProgressBar>(dialog, "axis_bar_0")->value(), -travel);

    // One row again, from another axis: only that row changes.
    find<QPushButton>(dialog, "aileron_detect")->click();
    sweep(dialog, 5, {-32768, 32767, 0});
    EXPECT_EQ(find<QComboBox>(dialog, "aileron_axis")->currentData().toInt(), 5);
    EXPECT_EQ(find<QSpinBox>(dialog, "aileron_min")->value(), -32768);
    EXPECT_EQ(find<QComboBox>(dialog, "elevator_axis")->currentData().toInt(), 2);
    EXPECT_EQ(find<QComboBox>(dialog, "throttle_axis")->currentData().toInt(), 0);
}

// The direction comes from where the pilot ends, so that a move the wrong way first, or an axis
// that runs the other way, still gives the right direction; where the stick comes to rest, off
// SDL's centre, is its centre, and reads exactly what a centred stick reads, each end exactly its
// end.
TEST_F(JoystickSetupDialogTest, DetectGivesTheRightDirectionWhicheverWayTheStickMovesFirstAndRecordsTheCentre) {
    struct Case {
        const char* name;
        const char* row;
        int axis;
        bool left_high;    // the axis sends the control's high end (left, up) as high values
        bool wrong_first;  // the pilot moves the other way first
        std::string detected;
    };
    constexpr std::int16_t rest = 1200;
    const Case cases[] = {
        {"aileron as asked", "aileron", 1, false, false, "Aileron: axis 1, left at -26214, right at 26214, centre 1200"},
        {"aileron moved right first", "aileron", 1, false, true,
         "Aileron: axis 1, left at -26214, right at 26214, centre 1200"},
        {"an aileron axis that runs the other way, moved right first", "aileron", 1, true, true,
         "Aileron: axis 1, left at 26214, right at -26214, centre 1200"},
        {"elevator pulled back first", "elevator", 2, true, true,
         "Elevator: axis 2, up at 26214, back at -26214, centre 1200"},
    };
    platform::ControllerInputs centred;
    centred.axis_count = 8;
    const ControlPreview neutral = preview_controls(platform::identity_profile, centred, 80, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(-travel, 0, 0);
        platform::set_virtual_joystick_axis(c.axis, rest);
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        const std::string key = c.row;
        find<QPushButton>(dialog, (key + "_detect").c_str())->click();
        const std::int16_t high_end = c.left_high ? travel : -travel;
        const std::int16_t low_end = static_cast<std::int16_t>(-high_end);
        if (c.wrong_first) {
            sweep(dialog, c.axis, {low_end, high_end, low_end, rest});
        } else {
            sweep(dialog, c.axis, {high_end, low_end, rest});
        }
        EXPECT_EQ(find<QLabel>(dialog, "prompt")->text().toStdString(), c.detected);
        EXPECT_EQ(find<QComboBox>(dialog, (key + "_axis").c_str())->currentData().toInt(), c.axis);
        EXPECT_EQ(find<QCheckBox>(dialog, (key + "_reverse").c_str())->isChecked(), c.left_high);
        EXPECT_EQ(find<QSpinBox>(dialog, (key + "_centre").c_str())->text().toStdString(), "1200");

        QLabel* reads = find<QLabel>(dialog, (key + "_reads").c_str());
        QProgressBar* model = find<QProgressBar>(dialog, (key + "_model").c_str());
        dialog.refresh();
        const double at_rest = key == "aileron" ? neutral.aileron : neutral.elevator;
        EXPECT_EQ(reads->text().toStdString(), QString::asprintf("%+.2f", at_rest).toStdString());
        EXPECT_EQ(model->value(), static_cast<int>(at_rest * 1000.0));
        if (key == "aileron") {
            platform::set_virtual_joystick_axis(c.axis, high_end);
            dialog.refresh();
            EXPECT_EQ(reads->text().toStdString(), "+1.00");
            EXPECT_EQ(model->value(), 1000);
            platform::set_virtual_joystick_axis(c.axis, low_end);
            dialog.refresh();
            EXPECT_EQ(reads->text().toStdString(), "-1.00");
            EXPECT_EQ(model->value(), -1000);
        }
    }
}

// The rows of a control's centre and reading, the function buttons and the failsafe go through
// OK into the controls in force and come back in a dialog opened afterwards; rows left neutral
// give the plain profile, so that the device reads as it did.
TEST_F(JoystickSetupDialogTest, TheRowsWriteTheirKeysThroughOkAndReadBack) {
    struct Edit {
        const char* box;
        double value;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::vector<std::pair<const char*, int>> buttons;  // chooser and SDL button
        bool failsafe;
        platform::ControllerProfile expected;
    };
    platform::ControllerProfile shaped = platform::identity_profile;
    shaped.aileron.centre = 1200;
    shaped.aileron.deadband = 50;
    shaped.aileron.expo = 350;
    shaped.aileron.rate = 900;
    shaped.aileron.low_rate = 600;
    shaped.aileron.trim = -20;
    shaped.elevator.centre = -300;
    shaped.elevator.expo = 200;
    shaped.elevator.trim = 125;
    shaped.throttle.rate = 800;
    shaped.low_rate_button = 3;
    shaped.restart_button = 2;
    shaped.take_over_button = 1;
    shaped.failsafe = true;
    const Case cases[] = {
        {"rows left as they are", {}, {}, false, platform::identity_profile},
        {"every row set",
         {{"aileron_centre", 1200},
          {"aileron_deadband", 0.05},
          {"aileron_expo", 0.35},
          {"aileron_rate", 0.9},
          {"aileron_low_rate", 0.6},
          {"aileron_trim", -0.02},
          {"elevator_centre", -300},
          {"elevator_expo", 0.2},
          {"elevator_trim", 0.125},
          {"throttle_rate", 0.8}},
         {{"low_rate_button", 3}, {"restart_button", 2}, {"take_over_button", 1}},
         true,
         shaped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_.set_controls(ControlsFile{});
        std::filesystem::remove_all(folder_.file("config"));
        {
            JoystickSetupDialog dialog(nullptr, &device_, path_);
            for (const auto& [name, button] : c.buttons) {
                QComboBox* chooser = find<QComboBox>(dialog, name);
                chooser->setCurrentIndex(chooser->findData(button));
            }
            find<QCheckBox>(dialog, "failsafe")->setChecked(c.failsafe);
            // The presets fill the axes and the zoom; the function buttons and the failsafe stay.
            find<QPushButton>(dialog, "preset_joystick")->click();
            for (const Edit& edit : c.edits) {
                if (auto* whole = dialog.findChild<QSpinBox*>(edit.box)) {
                    whole->setValue(static_cast<int>(edit.value));
                } else {
                    find<QDoubleSpinBox>(dialog, edit.box)->setValue(edit.value);
                }
            }
            find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }
        const ControlsFile in_force = device_.controls();
        ASSERT_EQ(in_force.devices.size(), 1u);
        EXPECT_EQ(in_force.devices[0].profile, c.expected);
        EXPECT_EQ(platform::read_controls_file(path_).controls, in_force) << "the file holds what is in force";

        JoystickSetupDialog again(nullptr, &device_, path_);
        EXPECT_EQ(again.shown_profile(), c.expected);
        EXPECT_EQ(find<QDoubleSpinBox>(again, "aileron_expo")->text().toStdString(), c.edits.empty() ? "0.000" : "0.350");
        EXPECT_EQ(find<QDoubleSpinBox>(again, "aileron_low_rate")->text().toStdString(),
                  c.edits.empty() ? "as rate" : "0.600");
        // Stepped up from "as rate", the low rate starts at the rate.
        find<QDoubleSpinBox>(again, "aileron_low_rate")->stepBy(1);
        EXPECT_EQ(find<QDoubleSpinBox>(again, "aileron_low_rate")->text().toStdString(),
                  c.edits.empty() ? "1.000" : "0.650");
        EXPECT_EQ(find<QSpinBox>(again, "aileron_centre")->text().toStdString(), c.edits.empty() ? "none" : "1200");
        EXPECT_EQ(find<QComboBox>(again, "restart_button")->currentText().toStdString(),
                  c.edits.empty() ? "None" : "Button 2");
        EXPECT_EQ(find<QCheckBox>(again, "failsafe")->isChecked(), c.failsafe);
        // A held function button shows beside its chooser.
        platform::set_virtual_joystick_button(2, true);
        again.refresh();
        EXPECT_EQ(find<QLabel>(again, "restart_reads")->text().toStdString(), c.edits.empty() ? "-" : "held");
        platform::set_virtual_joystick_button(2, false);
    }
}

// The failsafe is on for a device set up for the first time, and as its section has it once it
// has one.
TEST_F(JoystickSetupDialogTest, TheFailsafeIsOnForANewSetUpAndAsTheFileHasItOtherwise) {
    struct Case {
        const char* name;
        std::string file;  // after the device's section header, or the whole file without one
        bool own_section;
        bool failsafe;
    };
    const Case cases[] = {
        {"no file", "", false, true},
        {"only [any]", "[any]\naileron_axis=1\n", false, true},
        {"a section without the key", "name=Transmitter\n", true, false},
        {"a section with failsafe=no", "failsafe=no\n", true, false},
        {"a section with failsafe=yes", "failsafe=yes\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(folder_.file("config/avilowin"));
        std::ofstream(path_, std::ios::trunc) << (c.own_section ? "[" + guid() + "]\n" : std::string()) << c.file;
        device_.set_controls(platform::read_controls_file(path_).controls);  // as the start-up reads it
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        EXPECT_EQ(find<QCheckBox>(dialog, "failsafe")->isChecked(), c.failsafe);
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const ControlsFile written = platform::read_controls_file(path_).controls;
        const platform::ControllerSection* section = platform::find_device_section(written, guid());
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->profile.failsafe, c.failsafe);
        EXPECT_EQ(device_.controls().devices.back().profile.failsafe, c.failsafe);
    }
}

// A stick mode puts the three controls on the axes of a two-stick device the way pilots name
// the modes, over SDL's whole travel, and is written with them; each reading's shape stays.
TEST_F(JoystickSetupDialogTest, AStickModeFillsTheAxes) {
    struct Case {
        int mode;
        int aileron, elevator, throttle;
    };
    const Case cases[] = {{1, 2, 1, 3}, {2, 2, 3, 1}, {3, 0, 1, 3}, {4, 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        device_.set_controls(ControlsFile{});
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        find<QSpinBox>(dialog, "aileron_centre")->setValue(1200);
        find<QDoubleSpinBox>(dialog, "aileron_expo")->setValue(0.3);
        QComboBox* mode = find<QComboBox>(dialog, "mode");
        mode->setCurrentIndex(mode->findText(QString("Mode %1").arg(c.mode)));
        const std::pair<const char*, int> rows[] = {
            {"aileron", c.aileron}, {"elevator", c.elevator}, {"throttle", c.throttle}};
        for (const auto& [row, axis] : rows) {
            SCOPED_TRACE(row);
            const std::string key = row;
            EXPECT_EQ(find<QComboBox>(dialog, (key + "_axis").c_str())->currentData().toInt(), axis);
            EXPECT_FALSE(find<QCheckBox>(dialog, (key + "_reverse").c_str())->isChecked());
            EXPECT_EQ(find<QSpinBox>(dialog, (key + "_min").c_str())->value(), -32768);
            EXPECT_EQ(find<QSpinBox>(dialog, (key + "_max").c_str())->value(), 32767);
            EXPECT_EQ(find<QSpinBox>(dialog, (key + "_centre").c_str())->text().toStdString(), "none");
        }
        EXPECT_EQ(find<QDoubleSpinBox>(dialog, "aileron_expo")->value(), 0.3);
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const platform::ControllerProfile saved = device_.controls().devices.at(0).profile;
        EXPECT_EQ(saved.mode, c.mode);
        EXPECT_EQ(saved.aileron.axis, c.aileron);
        EXPECT_EQ(saved.elevator.axis, c.elevator);
        EXPECT_EQ(saved.throttle.axis, c.throttle);
        EXPECT_EQ(saved.aileron.expo, 300);
        EXPECT_EQ(saved.aileron.centre, platform::no_centre);
    }
}

// OK saves the file and then applies it while the clock ticks on its own thread: the live reads
// of the dialog and the tick's reads meet only in the device's own lock.
TEST_F(JoystickSetupDialogTest, OkWritesTheFileAtomicallyAndAppliesItUnderTheTickLock) {
    const std::string other = "[0123456789abcdef0123456789abcdef]\nname=Another stick\naileron_axis=4\n";
    std::filesystem::create_directories(folder_.file("config/avilowin"));
    std::ofstream(path_) << other;
    struct stat before {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);

    platform::ThreadTimer timer;
    platform::services().timer = &timer;
    load_aircraft("");
    calibrate_joystick();
    start_frame_clock(5, 1);
    {
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        find<QPushButton>(dialog, "preset_taer")->click();
        for (int i = 0; i < 20; ++i) {
            dialog.refresh();
        }
        // The new set-up holds the throttle until it has been closed: it is, at the stick's bottom.
        move(-32768, 0, 0);
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const TickLock lock;
            return flight_state.throttle == 0.0;
        },
        20000));
    move(32767, 0, 0);  // the TAER preset's throttle: full at the stick's top
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            const TickLock lock;
            return flight_state.throttle == 1.0;
        },
        20000));
    stop_frame_clock();

    const platform::ControlsReading reading = platform::read_controls_file(path_);
    EXPECT_EQ(reading.note_count, 0u);
    ASSERT_EQ(reading.controls.devices.size(), 2u);
    EXPECT_EQ(reading.controls.devices[0].name, "Another stick");
    EXPECT_EQ(reading.controls.devices[0].profile.aileron.axis, 4) << "the other device's section stays";
    EXPECT_EQ(reading.controls.devices[1].guid, guid());
    EXPECT_EQ(reading.controls.devices[1].name, "Transmitter");
    EXPECT_EQ(reading.controls.devices[1].profile, taer_set_up());
    EXPECT_EQ(reading.controls.device, guid());
    EXPECT_EQ(device_.controls(), reading.controls);

    struct stat after {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed over the old one";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.file("config/avilowin"))) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left";
    platform::JoystickCaps caps{};
    device_.get_caps(caps);
    EXPECT_EQ(joystick_state.calibrated_device, caps.device) << "calibrated for the profile now in force";
    EXPECT_EQ(caps.z_min, 5u);
}

// OK saves through a controls.ini that is a link, as to a folder of dotfiles, and keeps the link
// and the file's permissions; a controls.ini that is a FIFO is left as it was, and the note says
// why nothing was saved.
TEST_F(JoystickSetupDialogTest, OkWritesThroughALinkAndRefusesAFifo) {
    std::filesystem::create_directories(folder_.file("config/avilowin"));
    const std::string kept = folder_.write("dotfiles_controls.ini", "[any]\naileron_axis=4\n");
    ASSERT_EQ(chmod(kept.c_str(), 0644), 0);
    struct Case {
        const char* name;
        bool fifo;  // otherwise a link to the file kept
        bool saved;
        std::string note;
    };
    const Case cases[] = {
        {"a link to the file kept elsewhere", false, true, ""},
        {"a FIFO", true, false, "Not saved, so nothing was changed: cannot write '" + path_ + "': not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path_);
        if (c.fifo) {
            ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("../../dotfiles_controls.ini", path_);
        }
        const ControlsFile in_force = device_.controls();
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        find<QPushButton>(dialog, "preset_taer")->click();
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.saved);
        if (!c.saved) {
            EXPECT_EQ(find<QLabel>(dialog, "note")->text().toStdString(), c.note);
            EXPECT_EQ(device_.controls(), in_force);
            EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(path_)));
            continue;
        }
        ASSERT_TRUE(std::filesystem::is_symlink(path_));
        EXPECT_EQ(std::filesystem::read_symlink(path_), "../../dotfiles_controls.ini");
        const platform::ControlsReading reading = platform::read_controls_file(kept);
        EXPECT_EQ(reading.controls, device_.controls());
        ASSERT_EQ(reading.controls.devices.size(), 1u);
        EXPECT_EQ(reading.controls.devices[0].profile, taer_set_up());
        EXPECT_EQ(reading.controls.any.aileron.axis, 4) << "the file read through the link is kept";
        struct stat after {};
        ASSERT_EQ(stat(kept.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, 0644u);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder_.file(""))) {
        ++files;
    }
    EXPECT_EQ(files, 4u) << "the file kept, the folders and the FIFO; no temporary file";
}

// OK keeps what the rows do not show: each control's centre and the shape of its reading stay in
// the file as the pilot wrote them, and only a control given another travel loses its centre,
// which belonged to the old one.
TEST_F(JoystickSetupDialogTest, OkKeepsTheCentresAndShapesThatTheRowsDoNotShow) {
    struct Case {
        const char* name;
        bool new_aileron_travel;
    };
    const Case cases[] = {{"the rows as they were", false}, {"a new travel for the aileron", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(folder_.file("config/avilowin"));
        std::ofstream(path_, std::ios::trunc) << "[" << guid() << "]\nname=Transmitter\n"
                                              << "aileron_axis=1\naileron_min=-20000\naileron_max=20000\n"
                                              << "aileron_centre=1200\naileron_expo=0.35\n"
                                              << "elevator_axis=2\nelevator_centre=-300\nelevator_trim=0.1\n"
                                              << "throttle_axis=0\nthrottle_deadband=0.05\n";
        device_.set_controls(platform::read_controls_file(path_).controls);  // as the start-up reads it
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        if (c.new_aileron_travel) {
            find<QSpinBox>(dialog, "aileron_max")->setValue(21000);
        }
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);

        const platform::ControlsReading reading = platform::read_controls_file(path_);
        ASSERT_EQ(reading.controls.devices.size(), 1u);
        const platform::ControllerProfile& saved = reading.controls.devices[0].profile;
        EXPECT_EQ(saved.aileron.centre, c.new_aileron_travel ? platform::no_centre : 1200);
        EXPECT_EQ(saved.aileron.expo, 350);
        EXPECT_EQ(saved.elevator.centre, -300);
        EXPECT_EQ(saved.elevator.trim, 100);
        EXPECT_EQ(saved.throttle.deadband, 50);
    }
}

TEST_F(JoystickSetupDialogTest, CancelChangesAndWritesNothing) {
    struct Case {
        const char* name;
        bool file_there;
    };
    const Case cases[] = {{"a file there", true}, {"no file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder_.file("config"));
        const std::string text = "; by hand\n[any]\nthrottle_axis=none\n";
        if (c.file_there) {
            std::filesystem::create_directories(folder_.file("config/avilowin"));
            std::ofstream(path_) << text;
        }
        const ControlsFile in_force = device_.controls();
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        find<QPushButton>(dialog, "preset_gamepad")->click();
        find<QPushButton>(dialog, "throttle_detect")->click();
        sweep(dialog, 0, {travel, -travel});
        find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(device_.controls(), in_force);
        if (c.file_there) {
            EXPECT_EQ(file_bytes(path_), text);
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder_.file("config")));
        }
    }
}

TEST_F(JoystickSetupDialogTest, NotesSayWhatCouldNotBeReadOrSavedAndOkWaitsForAUsableTravel) {
    std::filesystem::create_directories(folder_.file("config/avilowin"));
    std::ofstream(path_) << "[any]\naileron_axis=x\nfoo=1\n";
    JoystickSetupDialog dialog(nullptr, &device_, path_);
    QLabel* note = find<QLabel>(dialog, "note");
    EXPECT_EQ(note->text().toStdString(),
              "controls.ini: line 2: aileron_axis is not an axis number from 0 to 31, so the joystick's own is used "
              "(and 1 more)");

    QPushButton* ok = find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
    find<QSpinBox>(dialog, "elevator_min")->setValue(100);
    find<QSpinBox>(dialog, "elevator_max")->setValue(-100);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(note->text().toStdString(), "The elevator travel's start lies above its end; swap them or tick Reverse.");
    find<QSpinBox>(dialog, "elevator_max")->setValue(100);
    EXPECT_TRUE(ok->isEnabled());
    find<QSpinBox>(dialog, "elevator_centre")->setValue(200);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(note->text().toStdString(), "The elevator centre lies outside its travel; move it inside or set it to none.");
    find<QSpinBox>(dialog, "elevator_centre")->setValue(100);
    EXPECT_TRUE(ok->isEnabled());

    // A save that fails leaves the dialog open, the old file and the controls in force as they were.
    const std::string blocked = folder_.write("blocked", "a file where the folder must be");
    JoystickSetupDialog failing(nullptr, &device_, blocked + "/controls.ini");
    const ControlsFile in_force = device_.controls();
    find<QPushButton>(failing, "preset_aetr")->click();
    failing.accept();
    EXPECT_NE(failing.result(), QDialog::Accepted);
    EXPECT_EQ(find<QLabel>(failing, "note")->text().toStdString().rfind("Not saved, so nothing was changed: ", 0), 0u);
    EXPECT_EQ(device_.controls(), in_force);
}

// A devices' list that holds the SDL device twice, as two sticks of one make and GUID would be
// listed; the second, not really there, cannot be read.
class TwinDevices final : public platform::ControllerDevices {
public:
    explicit TwinDevices(platform::ControllerDevices& real) : real_(real) {}
    std::vector<platform::ControllerInfo> list_controllers() override {
        std::vector<platform::ControllerInfo> devices = real_.list_controllers();
        if (!devices.empty()) {
            devices.push_back(devices.front());
            devices.back().instance += 1000;
            devices.back().twin_index = 2;
        }
        return devices;
    }
    std::int32_t controller_in_use() override { return real_.controller_in_use(); }
    bool read_controller(std::int32_t instance, platform::ControllerInputs& inputs) override {
        return real_.read_controller(instance, inputs);
    }
    ControlsFile controls() override { return real_.controls(); }
    void set_controls(const ControlsFile& controls) override { real_.set_controls(controls); }
    void set_plane(const std::string& plane_file_name) override { real_.set_plane(plane_file_name); }
    void arm_throttle_safety() override { real_.arm_throttle_safety(); }
    platform::ControllerStatus controller_status() override { return real_.controller_status(); }

private:
    platform::ControllerDevices& real_;
};

// Whether a chooser shows its whole text: a chooser fitted to that one text is no wider.
bool shows_whole_text(QComboBox* chooser) {
    QComboBox fitted;
    fitted.setFont(chooser->font());
    fitted.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fitted.addItem(chooser->currentText());
    return fitted.sizeHint().width() <= chooser->width();
}

TEST_F(JoystickSetupDialogTest, TheListMarksTheDeviceInUseTellsTwinsApartAndSaysWhenThereIsNone) {
    TwinDevices twins(device_);
    JoystickSetupDialog dialog(nullptr, &twins, path_);
    QTreeWidget* devices = find<QTreeWidget>(dialog, "devices");
    ASSERT_EQ(devices->topLevelItemCount(), 2);
    EXPECT_EQ(devices->topLevelItem(0)->text(0).toStdString(), "Transmitter #1");
    EXPECT_EQ(devices->topLevelItem(1)->text(0).toStdString(), "Transmitter #2");
    EXPECT_EQ(devices->topLevelItem(0)->text(4).toStdString(), "in use");
    EXPECT_EQ(devices->topLevelItem(1)->text(4).toStdString(), "");
    EXPECT_EQ(find<QLabel>(dialog, "device_status")->text().toStdString(), "");

    platform::detach_virtual_joystick();
    dialog.refresh_devices();
    EXPECT_EQ(devices->topLevelItemCount(), 0);
    EXPECT_EQ(find<QLabel>(dialog, "device_status")->text().toStdString(), "No controller is plugged in");
}

// The second of two devices with one GUID is set up in a section of its own, and OK leaves the
// first one's section and the sections for single planes as they were.
TEST_F(JoystickSetupDialogTest, ATwinIsSetUpInASectionOfItsOwn) {
    std::filesystem::create_directories(folder_.file("config/avilowin"));
    std::ofstream(path_) << "[" << guid() << "]\naileron_axis=3\n[" << guid() << " plane racer.pla]\naileron_axis=4\n";
    device_.set_controls(platform::read_controls_file(path_).controls);
    TwinDevices twins(device_);
    JoystickSetupDialog dialog(nullptr, &twins, path_);
    QTreeWidget* devices = find<QTreeWidget>(dialog, "devices");
    devices->setCurrentItem(devices->topLevelItem(1));
    find<QPushButton>(dialog, "preset_taer")->click();
    find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const ControlsFile file = platform::read_controls_file(path_).controls;
    EXPECT_EQ(device_.controls(), file);
    EXPECT_EQ(file.device, guid());
    EXPECT_EQ(file.device_index, 2);
    ASSERT_EQ(file.devices.size(), 3u);
    const platform::ControllerSection* first = platform::find_device_section(file, guid(), 1);
    const platform::ControllerSection* plane = platform::find_device_section(file, guid(), 1, "racer.pla");
    const platform::ControllerSection* second = platform::find_device_section(file, guid(), 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->profile.aileron.axis, 3);
    EXPECT_EQ(plane->profile.aileron.axis, 4);
    EXPECT_EQ(second->index, 2);
    // The twin was read with the first one's section, so its failsafe is that section's.
    EXPECT_EQ(second->profile, platform::transmitter_taer_profile);
}

TEST_F(JoystickSetupDialogTest, LampsAndChoosersShowOnlyTheButtonsTheDeviceHas) {
    struct Case {
        const char* name;
        platform::VirtualJoystickDesc desc;
        const char* buttons_column;
        std::vector<std::pair<int, const char*>> lamps;  // SDL's number and the lamp's text
        int first_missing;                               // the first button with no lamp
        const char* zoom_in;                             // the Gamepad preset's zoom-in button
    };
    const Case cases[] = {
        {"a pad read through SDL's mapping", {6, 15, true, "Pad"}, "15", {{0, "a"}, {10, "rightshoulder"}, {14, "dpright"}},
         15, "Button 10 (rightshoulder)"},
        {"a transmitter with four buttons", {8, 4, false, "Transmitter"}, "4", {{0, "0"}, {3, "3"}}, 4,
         "Button 10 (not on this device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::detach_virtual_joystick();
        ASSERT_TRUE(platform::attach_virtual_joystick(c.desc));
        JoystickSetupDialog dialog(nullptr, &device_, path_);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(find<QTreeWidget>(dialog, "devices")->topLevelItem(0)->text(2).toStdString(), c.buttons_column);
        for (const auto& [button, text] : c.lamps) {
            QLabel* lamp = find<QLabel>(dialog, ("button_lamp_" + std::to_string(button)).c_str());
            ASSERT_NE(lamp, nullptr);
            EXPECT_EQ(lamp->text().toStdString(), text);
        }
        EXPECT_EQ(dialog.findChild<QLabel*>(("button_lamp_" + std::to_string(c.first_missing)).c_str()), nullptr);

        find<QPushButton>(dialog, "preset_gamepad")->click();
        QComboBox* zoom_in = find<QComboBox>(dialog, "zoom_in_button");
        EXPECT_EQ(zoom_in->currentText().toStdString(), c.zoom_in);
        EXPECT_TRUE(shows_whole_text(zoom_in));
        EXPECT_EQ(zoom_in->findText("Button 15 (misc1)"), -1) << "a button the pad lacks is not offered";
    }
}

TEST_F(JoystickSetupDialogTest, BarsStartAtTheAxisRestAndTheirValueStandsBeside) {
    platform::detach_virtual_joystick();
    ASSERT_TRUE(platform::attach_virtual_joystick(platform::VirtualJoystickDesc{6, 15, true, "Pad"}));
    for (int a = 0; a < 6; ++a) {
        platform::set_virtual_joystick_axis(a, a >= 4 ? -32768 : 0);  // triggers released, sticks centred
    }
    JoystickSetupDialog dialog(nullptr, &device_, path_);
    dialog.refresh();
    struct Case {
        int axis;
        int minimum;  // where the bar starts
        const char* value;
    };
    // SDL's mapping reads a released trigger as 0, the start of its travel.
    const Case cases[] = {{0, -32768, "0"}, {3, -32768, "0"}, {4, 0, "0"}, {5, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        QProgressBar* bar = find<QProgressBar>(dialog, ("axis_bar_" + std::to_string(c.axis)).c_str());
        EXPECT_EQ(bar->minimum(), c.minimum);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_FALSE(bar->isTextVisible()) << "no text over the bar, drawn in two colours";
        EXPECT_EQ(find<QLabel>(dialog, ("axis_value_" + std::to_string(c.axis)).c_str())->text().toStdString(),
                  c.value);
    }
    platform::set_virtual_joystick_axis(5, 32767);
    dialog.refresh();
    EXPECT_EQ(find<QProgressBar>(dialog, "axis_bar_5")->value(), 32767);
    EXPECT_EQ(find<QLabel>(dialog, "axis_value_5")->text().toStdString(), "32767");
}

// A note about a long path wraps, so that OK and Cancel stay on the screen, and the dialog keeps
// its size and place while devices come and go.
TEST_F(JoystickSetupDialogTest, ALongNoteWrapsAndTheDialogKeepsItsSizeAsDevicesComeAndGo) {
    std::string folder = folder_.file("");
    for (int i = 0; i < 8; ++i) {
        folder += "/" + std::string(100, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/controls.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    JoystickSetupDialog dialog(nullptr, &device_, fifo);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* ok = find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok);
    ok->click();
    QApplication::processEvents();
    EXPECT_EQ(find<QLabel>(dialog, "note")->text().toStdString(),
              "Not saved, so nothing was changed: cannot write '" + fifo + "': not a regular file");
    // Where the dialog stands is the window manager's to choose; it fits on the screen, and so do
    // OK and Cancel within it.
    const QSize screen = dialog.screen()->availableGeometry().size();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    EXPECT_TRUE(dialog.rect().contains(QRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size())));

    const QRect shown = dialog.geometry();
    struct Case {
        const char* name;
        bool plugged;
        platform::VirtualJoystickDesc desc;
    };
    const Case cases[] = {{"the transmitter pulled out", false, {}},
                          {"a pad plugged in", true, {6, 15, true, "Pad"}},
                          {"a stick of many axes plugged in", true, {16, 32, false, "Big stick"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::detach_virtual_joystick();
        if (c.plugged) {
            ASSERT_TRUE(platform::attach_virtual_joystick(c.desc));
        }
        dialog.refresh_devices();
        QApplication::processEvents();
        EXPECT_EQ(dialog.geometry(), shown);
    }
}

}  // namespace
}  // namespace avilo
