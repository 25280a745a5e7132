// The main window and the devices in flight: what the status bar says of the throttle's safety
// and the failsafe, the functions that a device's buttons work, the trims from the keyboard, and
// a device plugged in while the program runs.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "window/main_window.h"
#include "window/status_texts.h"
#include "window_modal_loop.h"
#include "window_flight.h"
#include "world/world.h"

namespace avilo {
namespace {

namespace fs = std::filesystem;

constexpr int wait_ms = 20000;

// The SDL devices, with a status of the test's own and, when asked, one more device in the list
// that is not really there.
class StatusDevices final : public platform::ControllerDevices {
public:
    explicit StatusDevices(platform::ControllerDevices& real) : real_(real) {}
    std::vector<platform::ControllerInfo> list_controllers() override {
        std::vector<platform::ControllerInfo> devices = real_.list_controllers();
        if (extra) {
            devices.push_back(*extra);
        }
        return devices;
    }
    std::int32_t controller_in_use() override { return real_.controller_in_use(); }
    bool read_controller(std::int32_t instance, platform::ControllerInputs& inputs) override {
        return real_.read_controller(instance, inputs);
    }
    platform::ControlsFile controls() override { return real_.controls(); }
    void set_controls(const platform::ControlsFile& controls) override { real_.set_controls(controls); }
    void set_plane(const std::string& plane_file_name) override { real_.set_plane(plane_file_name); }
    void arm_throttle_safety() override { real_.arm_throttle_safety(); }
    platform::ControllerStatus controller_status() override { return status ? *status : real_.controller_status(); }

    std::optional<platform::ControllerStatus> status;  // the devices' own without one
    std::optional<platform::ControllerInfo> extra;

private:
    platform::ControllerDevices& real_;
};

class WindowControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        folder_ = (fs::temp_directory_path() / ("avilo_window_controllers_" + std::to_string(::getpid()))).string();
        fs::remove_all(folder_);
        platform::Services& s = platform::services();
        s.question = &question_;
        s.timer = &timer_;
        s.joystick = &joystick_;
        s.controllers = &devices_;
        window_ = std::make_unique<MainWindow>();
        s.surface = &window_->frames().surface();
        window_->set_controls_path(controls_path());
    }

    void TearDown() override {
        window_->close();
        window_.reset();
        joystick_.set_controls(platform::ControlsFile{});
        platform::services() = platform::Services{};
        platform::detach_virtual_joystick();
        testing::reset_program_state();
        fs::remove_all(folder_);
    }

    std::string controls_path() const { return folder_ + "/avilowin/controls.ini"; }

    // A stick of 3 axes and 8 buttons with its throttle closed, as SDL lists it.
    static platform::ControllerInfo attach_stick() {
        EXPECT_TRUE(platform::attach_virtual_joystick(3, 8));
        platform::set_virtual_joystick_axis(2, 32767);
        platform::SdlJoystick devices;
        const std::vector<platform::ControllerInfo> listed = devices.list_controllers();
        EXPECT_EQ(listed.size(), 1u);
        return listed.empty() ? platform::ControllerInfo{} : listed.front();
    }

    bool start_and_activate() { return testing::start_and_activate(*window_); }

    bool wait_for_frames(unsigned long more) { return testing::wait_for_frames(*window_, more); }

    std::string label(const char* name) const {
        const QLabel* shown = window_->findChild<QLabel*>(name);
        return shown != nullptr && shown->isVisible() ? shown->text().toStdString() : std::string("(hidden)");
    }

    bool label_becomes(const char* name, const std::string& text) {
        return QTest::qWaitFor([&] { return label(name) == text; }, wait_ms);
    }

    static double control(double FlightState::* field) {
        const TickLock lock;
        return flight_state.*field;
    }

    std::string folder_;
    testing::AnsweringQuestion question_;
    platform::ThreadTimer timer_;
    platform::SdlJoystick joystick_;
    StatusDevices devices_{joystick_};
    std::unique_ptr<MainWindow> window_;
};

// The devices' status, most urgent first; the bar says nothing of it while the keys fly.
TEST_F(WindowControllersTest, TheBarSaysWhatHoldsTheThrottle) {
    const platform::ControllerInfo stick = attach_stick();
    ASSERT_TRUE(start_and_activate());
    struct Case {
        const char* name;
        platform::ControllerStatus status;
        std::string text;
    };
    const Case cases[] = {
        {"nothing to say", {}, first_keys_text},
        {"held", {true, 100, false, false}, "Close the throttle to fly: it reads 100 %"},
        {"open without a set-up", {false, 80, true, false},
         "The throttle reads 80 % open: set the joystick up in Controls > Joystick set-up"},
        {"failsafe", {false, 0, false, true}, "Failsafe: " + stick.name + " went, throttle closed and surfaces centred"},
        {"failsafe first", {true, 40, true, true}, "Failsafe: " + stick.name + " went, throttle closed and surfaces centred"},
        {"held before the warning", {true, 40, true, false}, "Close the throttle to fly: it reads 40 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices_.status = c.status;
        EXPECT_TRUE(label_becomes("tick_status", c.text)) << label("tick_status");
    }
    QTest::keyClicks(window_.get(), "j");  // the keys fly: the throttle stick does nothing
    EXPECT_TRUE(label_becomes("tick_status", first_keys_text)) << label("tick_status");
}

// The SDL devices' own throttle safety and failsafe, as the bar shows them: an open throttle of a
// device without a set-up is pointed to the set-up, one with a set-up is held until closed (again
// after the pilot's restart), and a device with the failsafe that goes is named.
TEST_F(WindowControllersTest, TheDevicesThrottleSafetyAndFailsafeAreShown) {
    const platform::ControllerInfo stick = attach_stick();
    platform::set_virtual_joystick_axis(2, 0);  // the throttle half open
    ASSERT_TRUE(start_and_activate());
    EXPECT_TRUE(label_becomes("tick_status",
                              "The throttle reads 50 % open: set the joystick up in Controls > Joystick set-up"))
        << label("tick_status");
    platform::set_virtual_joystick_axis(2, 32767);
    EXPECT_TRUE(label_becomes("tick_status", first_keys_text)) << label("tick_status");

    platform::ControlsFile controls;
    platform::ControllerProfile profile;
    profile.failsafe = true;
    controls.devices.emplace_back(stick.guid, stick.name, profile);
    joystick_.set_controls(controls);
    platform::set_virtual_joystick_axis(2, 0);
    window_->on_command(restart_command_id);
    EXPECT_TRUE(label_becomes("tick_status", "Close the throttle to fly: it reads 50 %")) << label("tick_status");
    platform::set_virtual_joystick_axis(2, 32767);
    EXPECT_TRUE(label_becomes("tick_status", first_keys_text)) << label("tick_status");
    platform::set_virtual_joystick_axis(2, 0);
    // Closed once, the throttle acts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control(&FlightState::throttle) > 0.4; }, wait_ms));
    QTest::keyClicks(window_.get(), "i");
    EXPECT_TRUE(label_becomes("tick_status", "Close the throttle to fly: it reads 50 %")) << label("tick_status");

    platform::detach_virtual_joystick();
    EXPECT_TRUE(label_becomes("tick_status", "Failsafe: " + stick.name + " went, throttle closed and surfaces centred"))
        << label("tick_status");
}

// Each function's button works it on each press, as its key or menu command does; a switch held
// on from the start is no press, and the low rates are shown while their switch is held.
TEST_F(WindowControllersTest, ADevicesButtonsWorkTheirFunctions) {
    const platform::ControllerInfo stick = attach_stick();
    platform::ControlsFile controls;
    const platform::ControllerProfile profile{.low_rate_button = 6,
                                              .restart_button = 2,
                                              .pause_button = 3,
                                              .joystick_button = 4,
                                              .throttle_button = 5,
                                              .take_over_button = 7};
    controls.devices.emplace_back(stick.guid, stick.name, profile);
    joystick_.set_controls(controls);
    platform::set_virtual_joystick_button(4, true);  // on from the start
    ASSERT_TRUE(start_and_activate());
    // Each state of a button is read at least once before the next.
    const auto read_twice = [&] {
        const std::uint64_t reads = window_->switch_reads();
        return QTest::qWaitFor([&] { return window_->switch_reads() >= reads + 2; }, wait_ms);
    };
    const auto press = [&](int button) {
        platform::set_virtual_joystick_button(button, true);
        ASSERT_TRUE(read_twice());
        platform::set_virtual_joystick_button(button, false);
        ASSERT_TRUE(read_twice());
    };
    ASSERT_TRUE(read_twice());
    EXPECT_EQ(label("controls_status"), stick.name);
    platform::set_virtual_joystick_button(4, false);
    ASSERT_TRUE(read_twice());
    press(4);
    EXPECT_TRUE(label_becomes("controls_status", "Keyboard"));
    press(4);
    EXPECT_TRUE(label_becomes("controls_status", stick.name));

    const std::int32_t throttle = aircraft_params.joystick_throttle;
    press(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return aircraft_params.joystick_throttle != throttle; }, wait_ms));

    press(3);
    EXPECT_TRUE(label_becomes("flight_status", "Paused: P goes on"));
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    press(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_held.load() == 0; }, wait_ms));

    const std::uint32_t launches = frame_clock.facts.launches.load();
    press(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame_clock.facts.launches.load() == launches + 1; }, wait_ms));
    press(7);  // no replay to take over from: nothing happens
    EXPECT_EQ(frame_clock.facts.launches.load(), launches + 1);

    platform::set_virtual_joystick_button(6, true);
    EXPECT_TRUE(label_becomes("tick_status", "Low rates"));
    platform::set_virtual_joystick_button(6, false);
    EXPECT_TRUE(label_becomes("tick_status", first_keys_text));
}

// Each trim key moves the trim of the device in use a step the way its name says, as the stick
// would, the bar says where it stands, and the controls file keeps it in the device's section
// (made for it) once the keys rest. Without a joystick in use the bar says trims want one.
TEST_F(WindowControllersTest, TheTrimKeysTrimTheDeviceInUseAndAreSaved) {
    const platform::ControllerInfo stick = attach_stick();
    ASSERT_TRUE(start_and_activate());
    ASSERT_TRUE(wait_for_frames(3));
    const double aileron = control(&FlightState::aileron);
    const double elevator = control(&FlightState::elevator);
    struct Case {
        const char* keys;
        std::string text;
        double FlightState::* field;
        int direction;  // of the reading: the right aileron's and the climb's, as 6 and 2 move it
    };
    const Case cases[] = {
        {"lll", "Aileron trim +0.09", &FlightState::aileron, -1},
        {"kkkkK", "Aileron trim -0.06", &FlightState::aileron, 1},
        {"u", "Elevator trim +0.03", &FlightState::elevator, -1},
        {"NN", "Elevator trim -0.03", &FlightState::elevator, 1},
    };
    double last = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        last = control(c.field);
        QTest::keyClicks(window_.get(), c.keys);
        EXPECT_TRUE(label_becomes("tick_status", c.text)) << label("tick_status");
        ASSERT_TRUE(wait_for_frames(3));
        EXPECT_GT((control(c.field) - last) * c.direction, 0.0) << control(c.field) << " from " << last;
    }
    EXPECT_GT(control(&FlightState::aileron), aileron);  // to the left
    EXPECT_GT(control(&FlightState::elevator), elevator);  // down
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(controls_path()); }, wait_ms));
    const platform::ControlsReading saved = platform::read_controls_file(controls_path());
    const platform::ControllerSection* section = platform::find_device_section(saved.controls, stick.guid);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->profile.aileron.trim, -60);
    EXPECT_EQ(section->profile.elevator.trim, -30);
    EXPECT_EQ(section->profile.throttle, platform::identity_profile.throttle);
    EXPECT_EQ(joystick_.controls(), saved.controls);

    QTest::keyClicks(window_.get(), "j");
    QTest::keyClicks(window_.get(), "l");
    EXPECT_TRUE(label_becomes("tick_status", "Trims act on a joystick's set-up, and no joystick is in use"));
    EXPECT_EQ(joystick_.controls(), saved.controls);
}

// Trims that cannot be saved (the controls file's folder lies under a plain file) stay in force,
// and the bar says why they are not kept.
TEST_F(WindowControllersTest, TrimsThatCannotBeSavedAreSaidSo) {
    attach_stick();
    fs::create_directories(folder_);
    std::ofstream(folder_ + "/avilowin") << "a plain file where the folder would be\n";
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "u");
    EXPECT_TRUE(QTest::qWaitFor([&] { return label("tick_status").rfind("The trims are not saved: ", 0) == 0; },
                                wait_ms))
        << label("tick_status");
    EXPECT_EQ(joystick_.controls().devices.at(0).profile.elevator.trim, 30);
}

// A device plugged in while the joystick is off for want of one flies at once and the bar says
// so for a while; one plugged in beside the device in use is named with the way to choose it.
TEST_F(WindowControllersTest, ADevicePluggedInLaterFliesOrIsNamed) {
    ASSERT_TRUE(start_and_activate());
    EXPECT_EQ(label("controls_status"), "Keyboard");
    const platform::ControllerInfo stick = attach_stick();
    EXPECT_TRUE(label_becomes("tick_status", "Joystick " + stick.name + " plugged in: flying with it"))
        << label("tick_status");
    EXPECT_EQ(label("controls_status"), stick.name);
    EXPECT_TRUE(label_becomes("tick_status", first_keys_text));

    platform::ControllerInfo second = stick;
    second.instance += 1000;
    second.name = "Second stick";
    devices_.extra = second;
    EXPECT_TRUE(
        label_becomes("tick_status", "Joystick Second stick plugged in: choose it in Controls > Joystick set-up"))
        << label("tick_status");
    EXPECT_EQ(label("controls_status"), stick.name);
}

// A device plugged in while the set-up is open, and set up there, flies once the set-up's OK
// closes it, the joystick having been off for want of one.
TEST_F(WindowControllersTest, ADevicePluggedInWhileTheSetUpIsOpenFliesAfterItsOk) {
    ASSERT_TRUE(start_and_activate());
    platform::ControllerInfo stick;
    testing::inside_modal_loop(
        [&](QWidget* dialog) {
            stick = attach_stick();
            // The window has looked at the devices while the dialog was open.
            const std::uint64_t looks = window_->device_looks();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window_->device_looks() > looks; }, wait_ms));
            dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
        },
        [&] { window_->on_command(joystick_setup_command_id); });
    EXPECT_TRUE(label_becomes("tick_status", "Joystick " + stick.name + " plugged in: flying with it"))
        << label("tick_status");
    EXPECT_EQ(label("controls_status"), stick.name);
}

}  // namespace
}  // namespace avilo
