#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/services.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "test_support/scoped_process_state.h"
#include "window/main_window.h"
#include "window_test_run.h"
#include "window_flight.h"
#include "window_modal_loop.h"
#include "world/world.h"

// The window's sound under Qt's offscreen platform and SDL's dummy audio driver, with the user's
// settings file in a folder of the test's own (XDG_CONFIG_HOME).

namespace avilo {
namespace {

using testing::inside_modal_loop;
using testing::window_wait_ms;

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool listening() {
    const TickLock lock;
    return world.run.step_listener != nullptr;
}

class SoundMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::fresh_window_run(question_, timer_);
        std::filesystem::create_directories(config_.file("avilowin"));
    }

    void TearDown() override {
        if (window_ != nullptr) {
            window_->close();
        }
        window_.reset();
        testing::reset_program_state();
    }

    // The user's settings file holds text; the window starts with it and flies.
    void start(const std::string& text) {
        std::ofstream(settings_path(), std::ios::binary) << text;
        window_ = std::make_unique<MainWindow>();
        platform::services().surface = &window_->frames().surface();
        ASSERT_TRUE(testing::start_and_activate(*window_));
    }

    std::string settings_path() const { return config_.file("avilowin/AviloWin.ini"); }

    QAction* action(const char* text) {
        for (QAction* menu : window_->menuBar()->actions()) {
            if (menu->text() == "&Sound") {
                for (QAction* entry : menu->menu()->actions()) {
                    if (entry->text() == text) {
                        return entry;
                    }
                }
            }
        }
        ADD_FAILURE() << "no entry " << text << " in the Sound menu";
        static QAction none;
        return &none;
    }

    QString note() { return window_->findChild<QLabel*>("sound_status")->text(); }
    bool note_shown() { return window_->findChild<QLabel*>("sound_status")->isVisible(); }

    testing::TempFolder config_;
    testing::ScopedVariables variables_{{{"XDG_CONFIG_HOME", config_.file("")}, {"SDL_AUDIODRIVER", "dummy"}}};
    testing::AnsweringQuestion question_;
    platform::ThreadTimer timer_;
    std::unique_ptr<MainWindow> window_;
};

// The settings file's [sound] decides at start: off (the default) opens nothing and leaves the
// run without a listener; on plays through the device; a device that cannot open leaves a note
// beside the bar's texts, and the flight flies on as without sound.
TEST_F(SoundMenuTest, TheSettingsFileTurnsTheSoundOnAtStart) {
    struct Case {
        const char* name;
        const char* settings;
        const char* driver;
        bool listening;
        const char* note;  // the note's start, or empty for none
    };
    const Case cases[] = {
        {"no section: off", "[config]\nweather=CLEAR\n", "dummy", false, ""},
        {"sound=off", "[sound]\nsound=off\n", "dummy", false, ""},
        {"sound=on", "[sound]\nsound=on\n", "dummy", true, ""},
        {"sound=on, a driver that is not there", "[sound]\nsound=on\n", "no_such_driver", false, "No sound: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::fresh_window_run(question_, timer_);
        const testing::ScopedVariables driver{{{"SDL_AUDIODRIVER", c.driver}}};
        start(c.settings);
        EXPECT_EQ(listening(), c.listening);
        EXPECT_EQ(action("&Sound")->isChecked(), std::string(c.settings).find("sound=on") != std::string::npos);
        const std::string shown = note().toStdString();
        EXPECT_EQ(shown.rfind(c.note, 0), 0u) << shown;
        EXPECT_EQ(note_shown(), *c.note != '\0');
        if (*c.note != '\0') {
            EXPECT_GT(shown.size(), std::string(c.note).size()) << "SDL's reason follows";
        }
        EXPECT_TRUE(testing::wait_for_frames(*window_, 5)) << "the flight flies on";
        window_->close();
        EXPECT_FALSE(listening());
        const bool line = testing::DebugTexts::recorded().find(" underruns, ") != std::string::npos;
        EXPECT_EQ(line, c.listening) << testing::DebugTexts::recorded();
        if (c.listening) {
            EXPECT_NE(testing::DebugTexts::recorded().find("frames dropped\n"), std::string::npos) << testing::DebugTexts::recorded();
        }
        window_.reset();
    }
}

// Each entry turns its switch over and keeps it in the user's file, whose other lines stay byte
// for byte; Sound on and off opens and closes the device, and Volume takes its number.
TEST_F(SoundMenuTest, TheEntriesToggleAndAreKeptInTheUsersFile) {
    const std::string mine = "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\n[other]\r\nx=y\r\n";
    start(mine);
    EXPECT_FALSE(listening());
    EXPECT_FALSE(action("&Mute\tM")->isEnabled()) << "nothing to mute while the sound is off";
    struct Case {
        const char* entry;
        bool checked_after;
        bool listening_after;
        const char* file_after;
    };
    const Case cases[] = {
        {"&Sound", true, true,
         "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\nsound=on\r\nengine=on\r\nair=on\r\n"
         "variometer=on\r\n[other]\r\nx=y\r\n"},
        {"&Engine", false, true,
         "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\nsound=on\r\nengine=off\r\nair=on\r\n"
         "variometer=on\r\n[other]\r\nx=y\r\n"},
        {"Air&flow", false, true,
         "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\nsound=on\r\nengine=off\r\nair=off\r\n"
         "variometer=on\r\n[other]\r\nx=y\r\n"},
        {"Va&riometer", false, true,
         "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\nsound=on\r\nengine=off\r\nair=off\r\n"
         "variometer=off\r\n[other]\r\nx=y\r\n"},
        {"&Sound", false, false,
         "; mine\r\n[config]\r\nweather=CLEAR\r\n[sound]\r\nvolume=30\r\nunknown=1\r\nsound=off\r\nengine=off\r\nair=off\r\n"
         "variometer=off\r\n[other]\r\nx=y\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        action(c.entry)->trigger();
        EXPECT_EQ(action(c.entry)->isChecked(), c.checked_after);
        EXPECT_EQ(listening(), c.listening_after);
        EXPECT_EQ(read_text(settings_path()), c.file_after);
        EXPECT_FALSE(note_shown()) << note().toStdString();
    }
    inside_modal_loop(
        [](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Volume");
            EXPECT_EQ(dialog->findChild<QSpinBox*>("volume")->value(), 30);
            dialog->findChild<QSpinBox*>("volume")->setValue(55);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        },
        [&] { action("&Volume...")->trigger(); });
    EXPECT_NE(read_text(settings_path()).find("[sound]\r\nvolume=55\r\n"), std::string::npos) << read_text(settings_path());
    EXPECT_TRUE(testing::wait_for_frames(*window_, 3)) << "the flight goes on after the dialog";
}

// A file that cannot be replaced leaves the change in force and says why in the bar.
TEST_F(SoundMenuTest, ASaveThatFailsIsANote) {
    start("[sound]\nsound=on\n");
    std::filesystem::remove(settings_path());
    std::filesystem::create_directory(settings_path());
    action("&Engine")->trigger();
    EXPECT_FALSE(action("&Engine")->isChecked());
    EXPECT_TRUE(note().startsWith("Sound settings not saved: ")) << note().toStdString();
    EXPECT_TRUE(note_shown());
    EXPECT_TRUE(listening());
    EXPECT_TRUE(testing::wait_for_frames(*window_, 3));
}

// m mutes and lets the sound be heard again while the sound is on, and is not kept in the file;
// with the sound off it stays a key of the flight, which does nothing with it.
TEST_F(SoundMenuTest, MTogglesMuteWhileTheSoundIsOn) {
    start("[sound]\nsound=on\n");
    const std::string before = read_text(settings_path());
    QAction* mute = action("&Mute\tM");
    EXPECT_TRUE(mute->isEnabled());
    for (const bool muted : {true, false, true}) {
        QTest::keyClick(window_.get(), Qt::Key_M);
        EXPECT_EQ(mute->isChecked(), muted);
        EXPECT_EQ(window_->sound().muted(), muted);
    }
    mute->trigger();
    EXPECT_FALSE(window_->sound().muted());
    EXPECT_EQ(read_text(settings_path()), before);

    action("&Sound")->trigger();
    QTest::keyClick(window_.get(), Qt::Key_M);
    EXPECT_FALSE(mute->isEnabled());
    EXPECT_FALSE(mute->isChecked());
    EXPECT_FALSE(window_->sound().muted());
}

// The device plays silence whenever the flight is held: the pilot's pause, a dialog, a minimised
// window; and plays again when the flight goes on.
TEST_F(SoundMenuTest, TheSoundPausesWithTheFlight) {
    start("[sound]\nsound=on\n");
    EXPECT_FALSE(window_->sound().paused());
    QTest::keyClick(window_.get(), Qt::Key_P);
    EXPECT_TRUE(window_->sound().paused());
    QTest::keyClick(window_.get(), Qt::Key_P);
    EXPECT_FALSE(window_->sound().paused());
    bool paused_in_dialog = false;
    inside_modal_loop(
        [&](QWidget* dialog) {
            paused_in_dialog = window_->sound().paused();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        },
        [&] { action("&Volume...")->trigger(); });
    EXPECT_TRUE(paused_in_dialog);
    EXPECT_FALSE(window_->sound().paused());
    window_->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->sound().paused(); }, window_wait_ms));
    window_->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->sound().paused(); }, window_wait_ms));
    EXPECT_TRUE(listening());
}

}  // namespace
}  // namespace avilo
