#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <thread>

#include "aircraft/aircraft_setup.h"
#include "aircraft/plane_file.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "test_support/game_doubles.h"
#include "test_support/platform_doubles.h"
#include "test_support/scoped_process_state.h"
#include "view/drawing_surface.h"
#include "window/about_dialog.h"
#include "window/about_program_box.h"
#include "window/file_dialogs.h"
#include "window/main_window.h"
#include "window/program.h"
#include "window_test_run.h"
#include "window_modal_loop.h"
#include "world/world.h"

// The window tests run the real program's window, surface and timer under Qt's offscreen
// platform. The settings file beside this test program asks for clear weather and page flipping;
// the plane file is missing from the test's folder, and the question box answers Yes.

namespace avilo {
namespace {

using testing::inside_modal_loop;

constexpr int wait_ms = 20000;  // generous: the waits poll and end as soon as their condition holds

// The window's surface with the frames it has flipped counted; each flip can be made to take longer.
class CountingSurface final : public platform::Surface {
public:
    explicit CountingSurface(platform::Surface& inner) : inner_(inner) {}
    int flips() const { return flips_.load(); }
    std::atomic<int> flip_delay_ms{0};
    std::atomic<bool> flipping{false};  // a flip is waiting out its delay, inside its tick

    void create_surface(std::int32_t page_flip) override { inner_.create_surface(page_flip); }
    void fit_to_client() override { inner_.fit_to_client(); }
    void select_colour(std::int32_t colour) override { inner_.select_colour(colour); }
    void select_brush(std::int32_t colour) override { inner_.select_brush(colour); }
    void select_fill_colour(std::int32_t colour) override { inner_.select_fill_colour(colour); }
    void fill_screen() override { inner_.fill_screen(); }
    void draw_rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
        inner_.draw_rectangle(l, t, r, b);
    }
    void draw_polygon(std::int32_t count, const ScreenPoint* points) override { inner_.draw_polygon(count, points); }
    void draw_line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override {
        inner_.draw_line(x1, y1, x2, y2);
    }
    void draw_text(std::int32_t x, std::int32_t y, const char* text) override { inner_.draw_text(x, y, text); }
    void flip_page() override {
        flipping = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(flip_delay_ms.load()));
        flipping = false;
        inner_.flip_page();
        ++flips_;
    }
    void release_surface() override { inner_.release_surface(); }

private:
    platform::Surface& inner_;
    std::atomic<int> flips_{0};
};

// The window's timer with its firings counted, so that a test can wait for firings that ran no
// tick rather than for a time.
class CountingTimer final : public platform::PeriodicTimer {
public:
    int firings() const { return firings_.load(); }

    std::uint32_t set_event(std::uint32_t period_ms, platform::TimerProc proc, std::uintptr_t user) override {
        proc_ = proc;
        user_ = user;
        return inner_.set_event(period_ms, fire, reinterpret_cast<std::uintptr_t>(this));
    }
    void kill_event(std::uint32_t id) override { inner_.kill_event(id); }

private:
    static void fire(std::uint32_t id, std::uint32_t message, std::uintptr_t self, std::uintptr_t r1, std::uintptr_t r2) {
        auto* timer = reinterpret_cast<CountingTimer*>(self);
        ++timer->firings_;
        timer->proc_(id, message, timer->user_, r1, r2);
    }

    platform::ThreadTimer inner_;
    platform::TimerProc proc_ = nullptr;  // set before the inner timer runs, read on its thread
    std::uintptr_t user_ = 0;
    std::atomic<int> firings_{0};
};

std::string recorded_debug() { return testing::DebugTexts::recorded(); }

struct Snapshot {
    Vector3 position;
    double throttle;
    double elevator;
};

Snapshot snapshot() {
    const TickLock lock;
    return {flight_state.position, flight_state.throttle, flight_state.elevator};
}

bool same_bits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QAction* find_action(QWidget* menu, const char* text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
        if (action->menu() != nullptr) {
            if (QAction* inner = find_action(action->menu(), text)) {
                return inner;
            }
        }
    }
    return nullptr;
}

class MainWindowTest : public ::testing::Test {
public:  // the tables' rows reach the window through the fixture
    void SetUp() override {
        testing::fresh_window_run(question_, timer_);
        // No joystick is installed: every read fails, start-up switches it off and the keys
        // alone fly the model.
    }

    // Creation (with the splash), the services that need the window, show and start-up.
    void create_window() {
        window_ = std::make_unique<MainWindow>();
        surface_ = std::make_unique<CountingSurface>(window_->frames().surface());
        platform::services().surface = surface_.get();
    }

    void start() {
        create_window();
        window_->show_and_start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return surface_->flips() >= 2; }, wait_ms));
    }

    void TearDown() override {
        if (window_ != nullptr) {
            window_->close();
        }
        surface_.reset();
        window_.reset();
        if (joystick_ != nullptr) {
            platform::detach_virtual_joystick();
            joystick_.reset();
        }
        testing::reset_program_state();
    }

    void activate() {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    bool wait_for_flips(int more) {
        const int target = surface_->flips() + more;
        return QTest::qWaitFor([&] { return surface_->flips() >= target; }, wait_ms);
    }

    QAction* action(const char* text) { return find_action(window_->menuBar(), text); }

    QString status(const char* label) { return window_->findChild<QLabel*>(label)->text(); }

    // Whether the status bar's label comes to show a text that matches the pattern whole.
    bool status_comes_to(const char* label, const char* pattern) {
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
        return QTest::qWaitFor([&] { return whole.match(status(label)).hasMatch(); }, wait_ms);
    }

    // Whether five more firings of the timer come and no frame is flipped meanwhile: the flight is held.
    bool held() {
        const int flips = surface_->flips();
        const int firings = timer_.firings();
        return QTest::qWaitFor([&] { return timer_.firings() >= firings + 5; }, wait_ms) && surface_->flips() == flips;
    }

    testing::AnsweringQuestion question_;
    CountingTimer timer_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<CountingSurface> surface_;
    std::unique_ptr<platform::SdlJoystick> joystick_;  // for the tests that plug one in
};

TEST_F(MainWindowTest, TheSplashComesFirstThenTheWindowThenStartUp) {
    struct Seen {
        bool splash_up = false;
        std::string caption;
        bool window_visible = true;
        std::string debug;
    } seen;
    bool closed_by_test = false;
    QTimer::singleShot(0, [&] {
        QWidget* splash = nullptr;
        seen.splash_up = QTest::qWaitFor([&] { return (splash = QApplication::activeModalWidget()) != nullptr; }, wait_ms);
        if (!seen.splash_up) {
            return;
        }
        seen.caption = splash->windowTitle().toStdString();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "AviloWin") {
                seen.window_visible = w->isVisible();
            }
        }
        seen.debug = recorded_debug();
        // Nobody closes the splash: it closes itself. Past the generous wait the test does.
        if (!QTest::qWaitFor([&] { return !splash->isVisible(); }, wait_ms)) {
            closed_by_test = true;
            splash->close();
        }
    });
    create_window();
    EXPECT_TRUE(seen.splash_up);
    EXPECT_EQ(seen.caption, "About");
    EXPECT_FALSE(seen.window_visible);
    EXPECT_EQ(seen.debug, "Creation\n");
    EXPECT_FALSE(closed_by_test);

    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(frame_clock.frame_timer_id, 0u);
    window_->show_and_start();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(recorded_debug(), "Creation\n");  // start-up waits for the start message
    ASSERT_TRUE(wait_for_flips(2));
    EXPECT_EQ(recorded_debug(), "Creation\nStart Application\n");
    EXPECT_EQ(question_.asked, 1);
    EXPECT_EQ(question_.caption, "Error");
}

TEST_F(MainWindowTest, TitleIconAndMenu) {
    start();
    EXPECT_EQ(window_->windowTitle().toStdString(), "AviloWin");
    EXPECT_EQ(window_->objectName().toStdString(), "AviloWin");
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_EQ(window_->windowIcon().pixmap(32, 32).size(), QSize(32, 32));

    const QList<QAction*> bar = window_->menuBar()->actions();
    ASSERT_EQ(bar.size(), 7);
    EXPECT_EQ(bar[0]->text().toStdString(), "&File");
    ASSERT_NE(bar[0]->menu(), nullptr);
    EXPECT_EQ(bar[1]->text().toStdString(), "&Controls");
    ASSERT_NE(bar[1]->menu(), nullptr);
    EXPECT_EQ(bar[2]->text().toStdString(), "F&light");
    ASSERT_NE(bar[2]->menu(), nullptr);
    EXPECT_EQ(bar[3]->text().toStdString(), "&View");
    ASSERT_NE(bar[3]->menu(), nullptr);
    EXPECT_EQ(bar[4]->text().toStdString(), "&Sound");
    ASSERT_NE(bar[4]->menu(), nullptr);
    EXPECT_EQ(bar[5]->text().toStdString(), "&About");
    EXPECT_EQ(bar[5]->menu(), nullptr);  // a command of its own on the menu bar
    EXPECT_EQ(bar[5]->data().toInt(), 65535);
    const QList<QAction*> flight = bar[2]->menu()->actions();
    ASSERT_EQ(flight.size(), 2);
    EXPECT_EQ(flight[0]->text().toStdString(), "&Pause\tP");
    EXPECT_TRUE(flight[0]->isCheckable());
    EXPECT_EQ(flight[0]->data().toInt(), 40009);
    EXPECT_EQ(flight[1]->text().toStdString(), "&Air...");
    EXPECT_EQ(flight[1]->data().toInt(), 40011);
    const QList<QAction*> view = bar[3]->menu()->actions();
    ASSERT_EQ(view.size(), 3);
    EXPECT_EQ(view[0]->text().toStdString(), "&Full screen");
    EXPECT_TRUE(view[0]->isCheckable());
    EXPECT_FALSE(view[0]->isChecked());
    EXPECT_EQ(view[0]->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(view[1]->text().toStdString(), "&Auto zoom");
    EXPECT_TRUE(view[1]->isCheckable());
    EXPECT_FALSE(view[1]->isChecked());  // off by default
    EXPECT_EQ(view[2]->text().toStdString(), "Show &thermals");
    EXPECT_TRUE(view[2]->isCheckable());
    EXPECT_FALSE(view[2]->isChecked());  // off by default
    const QList<QAction*> controls = bar[1]->menu()->actions();
    ASSERT_EQ(controls.size(), 2);
    EXPECT_EQ(controls[0]->text().toStdString(), "&Joystick set-up...");
    EXPECT_EQ(controls[1]->text().toStdString(), "&Keys...");
    const QList<QAction*> file = bar[0]->menu()->actions();
    ASSERT_EQ(file.size(), 5);
    EXPECT_EQ(file[0]->text().toStdString(), "&Open plane...");
    EXPECT_EQ(file[1]->text().toStdString(), "Re&play flight...");
    EXPECT_EQ(file[2]->text().toStdString(), "&Save flight as...");
    EXPECT_EQ(file[3]->text().toStdString(), "&Restart");
    EXPECT_EQ(file[3]->data().toInt(), 40003);
    EXPECT_EQ(file[4]->text().toStdString(), "E&xit");
    EXPECT_EQ(file[4]->data().toInt(), 40002);
    // The sound is off by default, with every voice on; there is nothing to mute while it is off.
    const QList<QAction*> sound = bar[4]->menu()->actions();
    ASSERT_EQ(sound.size(), 7);
    const struct {
        const char* text;
        bool checkable;
        bool checked;
        bool enabled;
    } sound_entries[] = {
        {"&Sound", true, false, true},  {"&Mute\tM", true, false, false}, {"&Volume...", false, false, true},
        {"", false, false, true},       {"&Engine", true, true, true},      {"Air&flow", true, true, true},
        {"Va&riometer", true, true, true},
    };
    for (int i = 0; i < sound.size(); ++i) {
        SCOPED_TRACE(sound_entries[i].text);
        EXPECT_EQ(sound[i]->text().toStdString(), sound_entries[i].text);
        EXPECT_EQ(sound[i]->isSeparator(), *sound_entries[i].text == '\0');
        EXPECT_EQ(sound[i]->isCheckable(), sound_entries[i].checkable);
        EXPECT_EQ(sound[i]->isChecked(), sound_entries[i].checked);
        EXPECT_EQ(sound[i]->isEnabled(), sound_entries[i].enabled);
    }
    EXPECT_EQ(bar[6]->text().toStdString(), "&Help");
    ASSERT_NE(bar[6]->menu(), nullptr);
    const QList<QAction*> help = bar[6]->menu()->actions();
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->text().toStdString(), "&About AviloWin");
}

// Each menu entry shows its key beside it, as the menu draws it.
TEST_F(MainWindowTest, TheMenusShowTheirKeys) {
    start();
    struct Case {
        const char* item;
        const char* keys;
    };
    const Case cases[] = {
        {"&Open plane...", "Ctrl+O"}, {"Re&play flight...", "Ctrl+R"}, {"&Save flight as...", "Ctrl+Shift+S"},
        {"&Restart", "I"},            {"E&xit", "Ctrl+Q"},              {"&Joystick set-up...", ""},
        {"&Keys...", ""},             {"&About AviloWin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = action(c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut().toString(QKeySequence::NativeText).toStdString(), c.keys);
    }
}

// Ctrl+O opens Open plane's dialog, in the folder of the plane in use (the built-in trainer
// flies here, so in the shipped planes' folder), with the plane files' filter.
TEST_F(MainWindowTest, CtrlOOpensThePlaneDialogWhereThePlanesAre) {
    start();
    activate();
    std::string caption;
    QString folder;
    QStringList filters;
    inside_modal_loop(
        [&](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            dialog->reject();
        },
        [&] { QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier); });
    EXPECT_EQ(caption, "Open plane");
    EXPECT_EQ(folder, open_plane_start_folder(plane_choice.plane_in_use));
    EXPECT_EQ(filters, (QStringList{"AviloWin plane file (*.pla)", "All files (*)"}));
}

// Help > About AviloWin names the version and closes with its OK; like the program's other
// dialogs it holds the flight while it is up, and the flight goes on after it.
TEST_F(MainWindowTest, HelpAboutAviloWinShowsTheProgramsFactsAndHoldsTheFlight) {
    start();
    std::string caption;
    std::string text;
    bool held_inside = false;
    inside_modal_loop(
        [&](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text().toStdString();
            held_inside = held();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        },
        [&] { action("&About AviloWin")->trigger(); });
    EXPECT_EQ(caption, "About AviloWin");
    EXPECT_EQ(text, about_program_text().toStdString());
    EXPECT_TRUE(held_inside);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(wait_for_flips(5)) << "the flight goes on after the box";
}

// Counts the pixels of one colour in a part of the shown client area, given as fractions.
int count_colour(const QImage& image, QRgb colour, double left, double top, double right, double bottom) {
    int count = 0;
    for (int y = static_cast<int>(top * image.height()); y < static_cast<int>(bottom * image.height()); ++y) {
        for (int x = static_cast<int>(left * image.width()); x < static_cast<int>(right * image.width()); ++x) {
            count += (image.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(MainWindowTest, TheClientAreaShowsTheFramesAndTheThrottleBarGrowsWithKeyS) {
    start();
    activate();
    const QRgb sky = qRgb(0, 0, 255);
    const QRgb grass = qRgb(0, 127, 0);
    const QRgb instruments = qRgb(255, 0, 0);
    // The throttle bar runs along the top left, from 10 units to 10 + 200 x throttle.
    const auto throttle_bar = [&](const QImage& shown) { return count_colour(shown, instruments, 0.0, 0.0, 0.4, 0.06); };

    ASSERT_TRUE(wait_for_flips(2));
    const QImage before = window_->client_view()->grab().toImage();
    EXPECT_EQ(before.size(), window_->client_view()->size());
    EXPECT_GT(count_colour(before, sky, 0.0, 0.0, 1.0, 0.1), 0);
    EXPECT_GT(count_colour(before, grass, 0.0, 0.9, 1.0, 1.0), 0);

    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_flips(3));
    const QImage after = window_->client_view()->grab().toImage();
    // 200 units of bar are 250 pixels at the client width of 800.
    EXPECT_GE(throttle_bar(after), throttle_bar(before) + 200);
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The timer thread's notice of a presented frame brings the client area a paint of its own,
// with nothing else asking for one.
TEST_F(MainWindowTest, PresentedFramesRepaintTheClientArea) {
    start();
    PaintCounter counter;
    window_->client_view()->installEventFilter(&counter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints >= 3; }, wait_ms));
    window_->client_view()->removeEventFilter(&counter);
}

TEST_F(MainWindowTest, KeysReachTheControls) {
    struct Case {
        const char* name;
        const char* keys;
        double throttle;
        double elevator;
    };
    const Case cases[] = {
        {"s for full throttle", "s", 1.0, 0.0},
        {"then z takes a tenth off", "sz", 0.9, 0.0},
        {"upper-case letters act as lower-case", "S", 1.0, 0.0},
        {"8 raises the elevator", "8", 0.0, 0.1},
        {"keys without a command change nothing", "qwe?", 0.0, 0.0},
    };
    start();
    activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const TickLock lock;
            flight_state.throttle = 0.0;
            flight_state.elevator = 0.0;
        }
        QTest::keyClicks(window_.get(), c.keys);
        const Snapshot now = snapshot();
        EXPECT_EQ(now.throttle, c.throttle);
        EXPECT_EQ(now.elevator, c.elevator);
    }
}

TEST_F(MainWindowTest, RestartAndKeyIRelaunch) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> relaunch;
    };
    const Case cases[] = {
        {"File, Restart", [](MainWindowTest& t) { t.action("&Restart")->trigger(); }},
        {"key i", [](MainWindowTest& t) { QTest::keyClicks(t.window_.get(), "i"); }},
    };
    start();
    activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClicks(window_.get(), "s");
        ASSERT_TRUE(QTest::qWaitFor([&] { return snapshot().position.y > -3.5f; }, wait_ms));
        const Snapshot flown = snapshot();
        c.relaunch(*this);
        // Back at the start of a powered aircraft, throttle closed; the model rolls on from
        // there at 0.01 a step, so a tick may already have moved it along the runway.
        const Snapshot relaunched = snapshot();
        EXPECT_EQ(relaunched.position.x, 4.5f);
        EXPECT_EQ(relaunched.position.z, -1.8f);
        EXPECT_GE(relaunched.position.y, -4.0f);
        EXPECT_LT(relaunched.position.y, flown.position.y);
        EXPECT_EQ(relaunched.throttle, 0.0);
    }
}

TEST_F(MainWindowTest, AboutFromTheMenuStaysUntilClosedWhileTheTicksGoOn) {
    struct Case {
        const char* name;
        std::function<void(QWidget&)> close;
    };
    const Case cases[] = {
        {"Enter", [](QWidget& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"Escape", [](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QWidget& d) { d.windowHandle()->close(); }},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ticked_behind = false;
        bool stayed = false;
        std::string caption;
        inside_modal_loop(
            [&](QWidget* dialog) {
                caption = dialog->windowTitle().toStdString();
                // Past the splash's second the dialog is still there, and frames kept coming.
                const int flips = surface_->flips();
                QTest::qWait(AboutDialog::self_close_ms + 500);
                stayed = dialog->isVisible();
                ticked_behind = QTest::qWaitFor([&] { return surface_->flips() >= flips + 5; }, wait_ms);
                c.close(*dialog);
            },
            [&] { action("&About")->trigger(); });
        EXPECT_EQ(caption, "About");
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(ticked_behind);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(window_->isVisible());
    }
}

// The program's own modal dialogs hold the flight while they are open, and the flight goes on
// after them; a pause of the pilot's own stays after a dialog.
TEST_F(MainWindowTest, TheProgramsDialogsHoldTheFlightWhileOpenAndThePilotsPauseOutlastsThem) {
    struct Case {
        const char* item;
        const char* caption;
    };
    const Case cases[] = {
        {"&Open plane...", "Open plane"},
        {"Re&play flight...", "Replay flight"},
        {"&Save flight as...", "Save flight"},  // nothing recorded: its message says so
        {"&Joystick set-up...", "Joystick set-up"},
        {"&Keys...", "Keys"},
        {"&Air...", "Air"},
    };
    start();
    for (const bool pilot_paused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (pilot_paused ? ", paused by the pilot" : ""));
            if (pilot_paused) {
                action("&Pause\tP")->trigger();
            }
            std::string caption;
            bool held_inside = false;
            inside_modal_loop(
                [&](QWidget* dialog) {
                    caption = dialog->windowTitle().toStdString();
                    held_inside = held();
                    QMetaObject::invokeMethod(dialog, "reject");
                },
                [&] { action(c.item)->trigger(); });
            EXPECT_EQ(caption, c.caption);
            EXPECT_TRUE(held_inside);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            if (pilot_paused) {
                EXPECT_TRUE(held());
                EXPECT_TRUE(status_comes_to("flight_status", "Paused: P goes on"));
                action("&Pause\tP")->trigger();
            }
            EXPECT_TRUE(wait_for_flips(5)) << "the flight goes on after the dialog";
        }
    }
}

// P and Flight > Pause hold the flight with the window shown; P again, or the entry, goes on.
// Minimised and restored meanwhile, the window stays paused.
TEST_F(MainWindowTest, PAndFlightPauseHoldTheFlightWithTheWindowShown) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> toggle;
    };
    const Case cases[] = {
        {"p", [](MainWindowTest& t) { QTest::keyClick(t.window_.get(), 'p'); }},
        {"P", [](MainWindowTest& t) { QTest::keyClick(t.window_.get(), 'P'); }},
        {"Flight > Pause", [](MainWindowTest& t) { t.action("&Pause\tP")->trigger(); }},
    };
    start();
    activate();
    const QList<QAction*> bar = window_->menuBar()->actions();
    ASSERT_EQ(bar[2]->text().toStdString(), "F&light");
    QAction* entry = action("&Pause\tP");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isCheckable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = snapshot();
        c.toggle(*this);
        EXPECT_TRUE(entry->isChecked());
        EXPECT_TRUE(status_comes_to("flight_status", "Paused: P goes on"));
        const Snapshot paused = snapshot();
        EXPECT_TRUE(held());
        EXPECT_TRUE(same_bits(paused.position, snapshot().position));
        EXPECT_TRUE(window_->isVisible());
        EXPECT_FALSE(window_->isMinimized());
        EXPECT_EQ(paused.throttle, before.throttle);  // the key itself changes nothing of the flight
        EXPECT_EQ(paused.elevator, before.elevator);

        window_->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 1; }, wait_ms));
        EXPECT_TRUE(status_comes_to("flight_status", "Paused"));
        window_->showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 0; }, wait_ms));
        activate();
        EXPECT_TRUE(status_comes_to("flight_status", "Paused: P goes on"));
        EXPECT_TRUE(held());

        c.toggle(*this);
        EXPECT_FALSE(entry->isChecked());
        EXPECT_TRUE(wait_for_flips(5));
        EXPECT_TRUE(status_comes_to("flight_status", "On the runway"));
    }
}

// File, Open plane: the file dialog's choice is flown at once, while the ticks go on.
TEST_F(MainWindowTest, OpenPlaneFliesTheChosenFile) {
    const std::string glider = (std::filesystem::temp_directory_path() /
                                ("avilo_open_" + std::to_string(::getpid()) + ".pla")).string();
    std::ofstream(glider) << "0.0015\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n";
    start();
    std::string caption;
    inside_modal_loop(
        [&](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(glider));
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&] { action("&Open plane...")->trigger(); });
    EXPECT_EQ(caption, "Open plane");
    EXPECT_EQ(plane_choice.chosen_file, glider);
    double thrust = 0.0;
    {
        const TickLock lock;
        thrust = aircraft_params.thrust_coef;
    }
    EXPECT_EQ(thrust, 0.0015);
    EXPECT_TRUE(wait_for_flips(5));
    std::filesystem::remove(glider);
}

TEST_F(MainWindowTest, AnUnknownCommandIsIgnored) {
    start();
    activate();
    QTest::keyClicks(window_.get(), "8");
    const Snapshot before = snapshot();
    window_->on_command(40001);
    window_->on_command(0);
    const Snapshot after = snapshot();
    EXPECT_EQ(after.elevator, before.elevator);  // no relaunch
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(wait_for_flips(2));
}

TEST_F(MainWindowTest, MinimisingPausesTheTicksAndRestoringResumesThem) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> minimise;
    };
    const Case cases[] = {
        {"Escape key", [](MainWindowTest& t) { QTest::keyClick(t.window_.get(), Qt::Key_Escape); }},
        {"the window's minimise", [](MainWindowTest& t) { t.window_->showMinimized(); }},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_->showNormal();
        activate();
        QTest::keyClicks(window_.get(), "s");  // the model rolls, so every tick moves it
        ASSERT_TRUE(wait_for_flips(2));

        c.minimise(*this);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window_->isMinimized() && frame_clock.frame_paused.load() == 1; }, wait_ms));
        QTest::qWait(100);  // the notice of a frame flipped just before the pause is taken
        const int flips = surface_->flips();
        const Snapshot paused = snapshot();
        PaintCounter counter;  // a minimised window draws nothing
        window_->client_view()->installEventFilter(&counter);
        QTest::qWait(300);
        window_->client_view()->removeEventFilter(&counter);
        EXPECT_EQ(counter.paints, 0);
        EXPECT_EQ(surface_->flips(), flips);
        EXPECT_TRUE(same_bits(snapshot().position, paused.position));

        window_->showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 0; }, wait_ms));
        EXPECT_TRUE(wait_for_flips(2));
        EXPECT_FALSE(same_bits(snapshot().position, paused.position));
    }
}

// Full screen comes and goes from the View menu and by F11, with the menu's tick; in full screen
// the picture fills the screen, Escape still minimises and pauses, and restoring brings the full
// screen back.
TEST_F(MainWindowTest, FullScreenTogglesFromTheViewMenuAndByF11) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> toggle;
    };
    const Case cases[] = {
        {"View > Full screen", [](MainWindowTest& t) { t.action("&Full screen")->trigger(); }},
        {"F11", [](MainWindowTest& t) { QTest::keyClick(t.window_.get(), Qt::Key_F11); }},
    };
    start();
    const QSize first = window_->client_view()->size();
    const QSize screen = window_->screen()->geometry().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activate();
        c.toggle(*this);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isFullScreen(); }, wait_ms));
        EXPECT_TRUE(action("&Full screen")->isChecked());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == screen; }, wait_ms)) << window_->width();
        ASSERT_TRUE(wait_for_flips(2));
        EXPECT_EQ(window_->client_view()->grab().size(), window_->client_view()->size());

        QTest::keyClick(window_.get(), Qt::Key_Escape);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window_->isMinimized() && frame_clock.frame_paused.load() == 1; }, wait_ms));
        window_->showFullScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 0; }, wait_ms));
        EXPECT_TRUE(action("&Full screen")->isChecked());

        activate();
        c.toggle(*this);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isFullScreen(); }, wait_ms));
        EXPECT_FALSE(action("&Full screen")->isChecked());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->client_view()->size() == first; }, wait_ms))
            << window_->client_view()->width();
    }
}

// View > Auto zoom switches the flight's automatic zoom on and off, with the menu's tick; a
// restart keeps it, and the zoom keys still zoom while it is on.
TEST_F(MainWindowTest, AutoZoomFromTheViewMenuSwitchesTheFlightsZoom) {
    start();
    activate();
    const auto on = [] {
        const TickLock lock;
        return auto_zoom.on;
    };
    const auto scale = [] {
        const TickLock lock;
        return aircraft_params.view_scale;
    };
    EXPECT_EQ(on(), 0);
    action("&Auto zoom")->trigger();
    EXPECT_EQ(on(), 1);
    EXPECT_TRUE(action("&Auto zoom")->isChecked());
    const double before = scale();
    QTest::keyClicks(window_.get(), "+");
    EXPECT_GT(scale(), before);
    action("&Restart")->trigger();
    ASSERT_TRUE(wait_for_flips(2));
    EXPECT_EQ(on(), 1);
    EXPECT_TRUE(action("&Auto zoom")->isChecked());
    action("&Auto zoom")->trigger();
    EXPECT_EQ(on(), 0);
    EXPECT_FALSE(action("&Auto zoom")->isChecked());
    EXPECT_EQ(scale(), 256.0 * 1.1);  // the pilot's zoom, as the key left it
}

// View > Show thermals marks each thermal in faint teal while it is checked, and only then; it
// is the pilot's view option, which neither the flight nor a restart changes.
TEST_F(MainWindowTest, ShowThermalsFromTheViewMenuMarksTheThermals) {
    start();
    activate();
    {
        // A thermal ahead of the eye, across the runway.
        const TickLock lock;
        air_state.thermal_count = 1;
        air_state.thermals[0] = ThermalColumn{14.0, -8.0, 4.0, 0.01, 0.0, 1.0e6};
    }
    const QRgb faint_teal = qRgb(0, 127, 127);
    const auto teal_shown = [&] {
        EXPECT_TRUE(wait_for_flips(2));
        return count_colour(window_->client_view()->grab().toImage(), faint_teal, 0.0, 0.0, 1.0, 1.0);
    };
    QAction* entry = action("Show &thermals");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(teal_shown(), 0);
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_GT(teal_shown(), 20);
    entry->trigger();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(teal_shown(), 0);
    entry->trigger();
    action("&Restart")->trigger();
    EXPECT_TRUE(entry->isChecked());
    const TickLock lock;
    EXPECT_TRUE(view_options.show_thermals);
}

// Flight > Air sets the air of the flight as it flies: OK applies the fields at once, and the
// status bar names the wind; Cancel changes nothing. Save writes the user's own settings file,
// never the program's AviloWin.ini.
TEST_F(MainWindowTest, FlightAirSetsTheAirWhileFlying) {
    const testing::TempFolder config;
    const testing::ScopedVariables variables{{{"XDG_CONFIG_HOME", config.file("")}}};
    const std::string program_settings = std::string(std::istreambuf_iterator<char>(std::ifstream("AviloWin.ini").rdbuf()), {});
    start();
    activate();
    const auto air = [] {
        const TickLock lock;
        return flight_settings.air;
    };
    const auto fill = [](QWidget* dialog, const char* key, const char* text) {
        dialog->findChild<QLineEdit*>(key)->setText(text);
    };
    const auto press = [](QWidget* dialog, QDialogButtonBox::StandardButton which) {
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    };
    inside_modal_loop(
        [&](QWidget* dialog) {
            fill(dialog, "wind_speed", "5");
            fill(dialog, "wind_from", "270");
            fill(dialog, "gusts", "2");
            dialog->findChild<QPushButton*>("save")->click();
            press(dialog, QDialogButtonBox::Ok);
        },
        [&] { action("&Air...")->trigger(); });
    AirSettings expected;
    expected.wind_speed = 5.0;
    expected.wind_from = 270.0;
    expected.gusts = 2.0;
    EXPECT_EQ(air(), expected);
    EXPECT_TRUE(status_comes_to("air_status", "Wind 5 from 270\u00b0, gusts 2"));
    EXPECT_TRUE(wait_for_flips(5)) << "the flight goes on in the new air";

    inside_modal_loop(
        [&](QWidget* dialog) {
            fill(dialog, "wind_speed", "9");
            press(dialog, QDialogButtonBox::Cancel);
        },
        [&] { action("&Air...")->trigger(); });
    EXPECT_EQ(air(), expected);

    const std::string saved = std::string(
        std::istreambuf_iterator<char>(std::ifstream(config.file("avilowin/AviloWin.ini")).rdbuf()), {});
    EXPECT_NE(saved.find("[air]\nwind_speed=5\nwind_from=270\ngusts=2\n"), std::string::npos) << saved;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream("AviloWin.ini").rdbuf()), {}),
              program_settings);
}

// Opened on a large screen, the client area is the largest multiple of the logical screen's
// shape whose window fits within four fifths of the screen: 24 times 64 x 35, for any menu and
// status bar up to 120 pixels high together. The run main_window_large_screen gives the offscreen
// platform a screen of 1920 x 1200 and says so in AVILO_TEST_LARGE_SCREEN, so that there a screen
// of another size fails the test; every other run skips it.
TEST_F(MainWindowTest, TheWindowOpensAtASizeThatFitsTheScreen) {
    if (std::getenv("AVILO_TEST_LARGE_SCREEN") == nullptr) {
        GTEST_SKIP() << "runs in main_window_large_screen, on its 1920 x 1200 screen";
    }
    create_window();
    ASSERT_EQ(window_->screen()->availableGeometry().size(), QSize(1920, 1200));
    window_->show_and_start();
    ASSERT_TRUE(wait_for_flips(2));
    EXPECT_EQ(window_->client_view()->size(), QSize(1536, 840));
    const int chrome = window_->height() - window_->client_view()->height();
    EXPECT_LE(chrome, 120);
    EXPECT_LE(window_->height(), 960);
    EXPECT_EQ(window_->width(), 1536);
}

TEST_F(MainWindowTest, ResizingShowsTheFrameAtTheNewSize) {
    start();
    window_->resize(500, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->client_view()->width() == 500; }, wait_ms));
    ASSERT_TRUE(wait_for_flips(2));
    const QImage shown = window_->client_view()->grab().toImage();
    EXPECT_EQ(shown.size(), window_->client_view()->size());
    EXPECT_GT(count_colour(shown, qRgb(0, 127, 0), 0.0, 0.9, 1.0, 1.0), 0);  // the grass reaches the bottom
}

// The paint replays the latest frame without the tick lock: while a tick holds the lock for
// two seconds, the client area paints at once.
TEST_F(MainWindowTest, APaintNeverWaitsForATick) {
    start();
    surface_->flip_delay_ms = 2000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface_->flipping.load(); }, wait_ms));
    QElapsedTimer painting;
    painting.start();
    window_->client_view()->repaint();
    const QImage shown = window_->client_view()->grab().toImage();
    EXPECT_LT(painting.elapsed(), 1000);
    EXPECT_TRUE(surface_->flipping.load()) << "the tick ended before the paints did";
    EXPECT_GT(count_colour(shown, qRgb(0, 0, 255), 0.0, 0.0, 1.0, 0.1), 0);
    surface_->flip_delay_ms = 0;
}

// Ticks on the timer thread, and paints and resizes on the window thread, all at once, as a
// pilot dragging the window's edge meets them; the thread-sanitizer run watches every access
// they share.
TEST_F(MainWindowTest, TicksPaintsAndResizesGoTogether) {
    const QSize sizes[] = {{1001, 437}, {320, 200}, {1, 1}, {1280, 700}, {800, 437}};
    start();
    const int chrome = window_->height() - window_->client_view()->height();
    for (int round = 0; round < 50; ++round) {
        const QSize size = sizes[round % std::size(sizes)];
        window_->resize(size.width(), size.height() + chrome);
        QCoreApplication::processEvents();
        window_->client_view()->repaint();
        if (round % 10 == 0) {
            ASSERT_TRUE(wait_for_flips(1));
        }
    }
    ASSERT_TRUE(wait_for_flips(2));
    const QImage shown = window_->client_view()->grab().toImage();
    EXPECT_EQ(shown.size(), window_->client_view()->size());
    EXPECT_GT(count_colour(shown, qRgb(0, 127, 0), 0.0, 0.9, 1.0, 1.0), 0);
}

// The status bar sits below the client area, which keeps its first size whatever the bar says.
TEST_F(MainWindowTest, TheStatusBarTakesItsOwnHeightBelowTheClientAreaAtItsFirstSize) {
    start();
    const QStatusBar* bar = window_->statusBar();
    const QRect client = window_->client_view()->geometry();
    EXPECT_EQ(client.size(), QSize(800, 437));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 0);
    EXPECT_GE(bar->geometry().top(), client.bottom() + 1);
    EXPECT_EQ(window_->height(), client.bottom() + 1 + bar->height());

    // Long texts are cut off: neither the window nor the client area changes size.
    plane_file_open_error = 0;
    window_->set_plane_in_use(std::string(400, 'x') + ".pla");
    {
        const TickLock lock;
        flight_state.crashed = 1;
    }
    ASSERT_TRUE(status_comes_to("flight_status", "Crashed: press i or File > Restart"));
    QTest::qWait(2 * MainWindow::status_refresh_ms);
    EXPECT_EQ(window_->client_view()->size(), QSize(800, 437));
    EXPECT_EQ(window_->width(), 800);
    EXPECT_LE(bar->minimumSizeHint().width(), 800);
    EXPECT_EQ(window_->client_view()->grab().size(), QSize(800, 437));
}

// Each row makes the bar say something, then takes it back.
TEST_F(MainWindowTest, TheStatusBarSaysWhatThePictureCannot) {
    struct Case {
        const char* name;
        const char* label;
        std::function<void(MainWindowTest&)> make;
        const char* shown;  // a pattern of the whole text
        std::function<void(MainWindowTest&)> take_back;
        const char* after;
    };
    const auto crash = [](MainWindowTest&) {
        const TickLock lock;
        flight_state.crashed = 1;
    };
    // Off the ground: the next flight step ends above the ground contact level.
    const auto lift = [](MainWindowTest&) {
        const TickLock lock;
        flight_state.position.z = 50.0f;
    };
    const auto load = [](const char* name) {
        return [name](MainWindowTest& t) {
            {
                const TickLock lock;
                set_up_aircraft(name);
            }
            t.window_->set_plane_in_use(name);
        };
    };
    std::ofstream("status_bar.pla") << "0.004\n0.007\n0.0015\n0.0065\n0.14\n0.07\n300\nF\nF\n";
    const Case cases[] = {
        {"the missing plane file answered Yes", "plane_status", [](MainWindowTest&) {}, "Built-in trainer",
         load("status_bar.pla"), "status_bar.pla"},
        {"a plane file loaded, then a missing one", "plane_status", load("status_bar.pla"), "status_bar.pla",
         load("missing.pla"), "Built-in trainer"},
        {"crashed until key i", "flight_status", crash, "Crashed: press i or File > Restart",
         [](MainWindowTest& t) { QTest::keyClicks(t.window_.get(), "i"); }, "On the runway"},
        {"crashed until File, Restart", "flight_status", crash, "Crashed: press i or File > Restart",
         [](MainWindowTest& t) { t.action("&Restart")->trigger(); }, "On the runway"},
        {"paused while minimised", "flight_status", [](MainWindowTest& t) { t.window_->showMinimized(); }, "Paused",
         [](MainWindowTest& t) {
             t.window_->showNormal();
             t.activate();
         },
         "On the runway"},
        {"no timer for a period of 0", "flight_status",
         [](MainWindowTest&) {
             stop_frame_clock();
             start_frame_clock(0, 1);
         },
         "Stopped: frame_period_ms must be 1 or more", [](MainWindowTest&) { start_frame_clock(30, 1); },
         "On the runway"},
        // The altitude text reads 0 for a while after the model has left the ground.
        {"off the ground until key i", "flight_status", lift, "Airborne",
         [](MainWindowTest& t) { QTest::keyClicks(t.window_.get(), "i"); }, "On the runway"},
        {"the first keys on the runway, not in the air", "tick_status", [](MainWindowTest&) {},
         "s: full throttle, then 2 nine times: up elevator", lift, ""},
        {"the first keys not after a crash", "tick_status",
         [](MainWindowTest& t) { QTest::keyClicks(t.window_.get(), "i"); },
         "s: full throttle, then 2 nine times: up elevator", crash, ""},
        {"frames slower than the period of 30 ms", "tick_status",
         [](MainWindowTest& t) { t.surface_->flip_delay_ms.store(80); },
         "Each frame takes [0-9]{2,} ms: lower moves_per_frame",
         [](MainWindowTest& t) {
             t.surface_->flip_delay_ms.store(0);
             QTest::keyClicks(t.window_.get(), "i");
         },
         "s: full throttle, then 2 nine times: up elevator"},
        {"no joystick installed", "controls_status", [](MainWindowTest&) {}, "Keyboard", [](MainWindowTest&) {},
         "Keyboard"},
        {"the air named while it moves", "air_status",
         [](MainWindowTest&) { air_command(AirSettings{5.0, 270.0, 2.0, 0.3, 0, 0.0, 0.0, 1}); },
         "Wind 5 from 270\u00b0, gusts 2", [](MainWindowTest&) { air_command(AirSettings{}); }, ""},
    };
    start();
    activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        EXPECT_TRUE(status_comes_to(c.label, c.shown)) << status(c.label).toStdString();
        c.take_back(*this);
        EXPECT_TRUE(status_comes_to(c.label, c.after)) << status(c.label).toStdString();
    }
    // In still air the air's label takes no room in the bar.
    EXPECT_FALSE(window_->findChild<QLabel*>("air_status")->isVisible());
    EXPECT_EQ(question_.asked, 2);  // at start-up and for the missing plane file
    std::filesystem::remove("status_bar.pla");
}

// The start-up's dialogs come before its clock starts: behind them the bar says nothing of a
// stopped clock. Here a replay that cannot be read warns; a crash meanwhile shows in the bar,
// which "Stopped" would have hidden. Once the warning is closed the start-up flies as ever.
TEST_F(MainWindowTest, BehindTheStartUpsDialogsTheClockIsNotSaidToBeStopped) {
    create_window();
    window_->set_replay_file("no_such_recording.avf");
    std::string warning;
    QTimer dialog_up;
    QObject::connect(&dialog_up, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !warning.empty()) {
            return;
        }
        warning = modal->windowTitle().toStdString();
        {
            const TickLock lock;
            flight_state.crashed = 1;
            publish_frame_facts();  // no tick runs yet to publish it
        }
        EXPECT_TRUE(status_comes_to("flight_status", "Crashed: press i or File > Restart"))
            << status("flight_status").toStdString();
        modal->close();
    });
    dialog_up.start(10);
    window_->show_and_start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warning.empty() && QApplication::activeModalWidget() == nullptr; }, wait_ms));
    dialog_up.stop();
    EXPECT_EQ(warning, "Replay flight");
    ASSERT_TRUE(wait_for_flips(2));
    EXPECT_TRUE(status_comes_to("flight_status", "On the runway")) << status("flight_status").toStdString();
}

// A plane file is named by its file name, its whole path (as an installed program finds its
// shipped planes) being the tooltip; a name without a folder and the built-in trainer have none.
TEST_F(MainWindowTest, TheStatusBarNamesThePlaneFileByItsNameWithThePathAsTooltip) {
    struct Case {
        const char* name;
        std::string shown_name;
        int open_error;
        const char* text;
        std::string tooltip;
    };
    const std::string installed = "/opt/avilo/share/avilowin/trner486.pla";
    const Case cases[] = {
        {"an installed plane", installed, 0, "trner486.pla", installed},
        {"a name without a folder", "trner486.pla", 0, "trner486.pla", ""},
        {"a relative path", "data/racer.pla", 0, "racer.pla", "data/racer.pla"},
        {"the built-in trainer", installed, ENOENT, "Built-in trainer", ""},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plane_file_open_error = c.open_error;
        window_->set_plane_in_use(c.shown_name);
        const QLabel* label = window_->findChild<QLabel*>("plane_status");
        EXPECT_EQ(label->text().toStdString(), c.text);
        EXPECT_EQ(label->toolTip().toStdString(), c.tooltip);
    }
    plane_file_open_error = 0;
}

TEST_F(MainWindowTest, TheStatusBarNamesTheJoystickInUseOrTheKeyboard) {
    joystick_ = std::make_unique<platform::SdlJoystick>();
    platform::services().joystick = joystick_.get();
    platform::services().controllers = joystick_.get();
    ASSERT_TRUE(platform::attach_virtual_joystick(platform::VirtualJoystickDesc{3, 2, false, "Status Stick"}));
    start();
    activate();
    EXPECT_TRUE(status_comes_to("controls_status", "Status Stick"));
    QTest::keyClicks(window_.get(), "j");
    EXPECT_TRUE(status_comes_to("controls_status", "Keyboard"));
    QTest::keyClicks(window_.get(), "j");
    EXPECT_TRUE(status_comes_to("controls_status", "Status Stick"));
    // Unplugged while on: the keys fly, and the bar says why.
    platform::detach_virtual_joystick();
    EXPECT_TRUE(status_comes_to("controls_status", "Keyboard \\(no joystick plugged in\\)"));
    ASSERT_TRUE(platform::attach_virtual_joystick(platform::VirtualJoystickDesc{3, 2, false, "Status Stick"}));
}

TEST_F(MainWindowTest, EveryWayOfClosingShutsDownAndEndsTheLoopWithZero) {
    struct Case {
        const char* name;
        std::function<void(MainWindowTest&)> close;
    };
    const Case cases[] = {
        {"File, Exit", [](MainWindowTest& t) { t.action("E&xit")->trigger(); }},
        {"close box", [](MainWindowTest& t) { t.window_->windowHandle()->close(); }},
        {"window close", [](MainWindowTest& t) { t.window_->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start();
        QTimer::singleShot(0, [&] { c.close(*this); });
        QTimer loop_did_not_end;
        loop_did_not_end.setSingleShot(true);
        QObject::connect(&loop_did_not_end, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        loop_did_not_end.start(wait_ms);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(window_->isVisible());
        EXPECT_EQ(surface_created, 0);
        EXPECT_EQ(frame_clock.frame_paused.load(), 1);
        const int flips = surface_->flips();
        QTest::qWait(200);
        EXPECT_EQ(surface_->flips(), flips);  // no tick after shut-down
    }
}

TEST(MainWindowExitTest, DecliningTheDefaultAircraftEndsTheProgramBeforeTheClockStarts) {
    // Started afresh in a folder without the plane file; setting the timer would end it with 2.
    class ReportingTimer final : public platform::PeriodicTimer {
    public:
        std::uint32_t set_event(std::uint32_t, platform::TimerProc, std::uintptr_t) override { std::_Exit(2); }
        void kill_event(std::uint32_t) override {}
    };
    EXPECT_EXIT(
        {
            testing::reset_program_state();
            std::filesystem::create_directories("without_plane_file");
            std::filesystem::current_path("without_plane_file");
            testing::AnsweringQuestion no;
            no.answer = platform::Answer::no;
            ReportingTimer timer;
            platform::services().question = &no;
            platform::services().timer = &timer;
            MainWindow window;
            platform::services().surface = &window.frames().surface();
            window.show_and_start();
            QTest::qWait(wait_ms);
            std::_Exit(1);  // still running
        },
        ::testing::ExitedWithCode(0), "Creation\n(.*\n)*Start Application\n");
}

}  // namespace
}  // namespace avilo
