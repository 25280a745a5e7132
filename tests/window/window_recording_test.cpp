// A flight flown in the real window is recorded as it happens and replays bit for bit through
// the avilo tool; a recording replayed in the window goes as it went, and the pilot can take over.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/qt/window_frames.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "recording/flight_file_sink.h"
#include "recording/flight_files.h"
#include "recording/flight_recorder.h"
#include "test_support/platform_doubles.h"
#include "window/main_window.h"
#include "window_modal_loop.h"
#include "world/world.h"

namespace avilo {
namespace {

namespace fs = std::filesystem;

constexpr int wait_ms = 20000;

// Runs a command and gives its standard output and exit status.
struct ToolRun {
    std::string out;
    int status = -1;
};

ToolRun run_tool(const std::string& command) {
    ToolRun result;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            result.out.append(buffer, count);
        }
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// Whether avilo check said that a whole recording's checkpoints all matched, however many it has.
bool all_checkpoints_match(const std::string& out) {
    static const std::regex said("[0-9]+ ticks, (all [0-9]+ checkpoints match|the 1 checkpoint matches)\n");
    return std::regex_match(out, said);
}

std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Picks the file in the file dialog that is up, and accepts it.
void choose_file(QWidget* modal, const std::string& file) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
}

std::vector<std::string> fields(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

// The window with every device of the program's own run, recording into a folder of its own.
class WindowRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        folder_ = (fs::temp_directory_path() / ("avilo_window_flights_" + std::to_string(::getpid()))).string();
        fs::remove_all(folder_);
        platform::Services& s = platform::services();
        s.question = &question_;
        s.timer = &timer_;
        ASSERT_TRUE(platform::attach_virtual_joystick(3, 2));
        window_ = std::make_unique<MainWindow>();
        sink_ = std::make_unique<FlightFileSink>(folder_, 1798102800);
        recorder_ = std::make_unique<FlightRecorder>(*sink_);
        recording_hooks.recorder = recorder_.get();
        s.joystick = &joystick_;
        s.controllers = &joystick_;
        s.surface = &window_->frames().surface();
        window_->set_recording(recorder_.get(), sink_.get());
    }

    void TearDown() override {
        window_->close();
        sink_->close();
        window_.reset();
        platform::services() = platform::Services{};
        platform::detach_virtual_joystick();
        testing::reset_program_state();
        fs::remove_all(folder_);
    }

    static double frame_throttle() {
        const TickLock lock;
        return flight_state.throttle;
    }

    // The window's start-up, a few frames and the keyboard's focus.
    bool start_and_activate() {
        window_->show_and_start();
        if (!wait_for_frames(3)) {
            return false;
        }
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get());
    }

    bool wait_for_frames(unsigned long more) {
        const unsigned long target = window_->frames().frame_count() + more;
        return QTest::qWaitFor([&] { return window_->frames().frame_count() >= target; }, wait_ms);
    }

    std::string folder_;
    testing::AnsweringQuestion question_;
    platform::ThreadTimer timer_;
    platform::SdlJoystick joystick_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<FlightFileSink> sink_;
    std::unique_ptr<FlightRecorder> recorder_;
};

TEST_F(WindowRecordingTest, AFlightFlownInTheWindowReplaysBitForBitThroughTheTool) {
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(10));
    platform::set_virtual_joystick_axis(0, 12000);
    platform::set_virtual_joystick_axis(1, -9000);
    ASSERT_TRUE(wait_for_frames(10));
    platform::set_virtual_joystick_button(0, true);
    ASSERT_TRUE(wait_for_frames(3));
    platform::set_virtual_joystick_button(0, false);
    window_->on_command(restart_command_id);
    ASSERT_TRUE(wait_for_frames(10));
    window_->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 1; }, wait_ms));
    QTest::qWait(200);
    window_->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 0; }, wait_ms));
    window_->activateWindow();
    QTest::keyClicks(window_.get(), "j22+");  // the joystick off: the keys fly
    ASSERT_TRUE(wait_for_frames(120));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    const FlightState final_state = flight_state;

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    EXPECT_EQ(fs::path(path).parent_path().string(), folder_);
    EXPECT_TRUE(sink_->problem().empty()) << sink_->problem();

    const ToolRun check = run_tool(std::string(AVILO_TOOL) + " check '" + path + "'");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_TRUE(all_checkpoints_match(check.out)) << check.out;

    const ToolRun fly = run_tool(std::string(AVILO_TOOL) + " fly --input '" + path + "'");
    ASSERT_EQ(fly.status, 0);
    std::stringstream rows(fly.out);
    std::string header;
    std::string last;
    std::getline(rows, header);
    for (std::string row; std::getline(rows, row);) {
        last = row;
    }
    const std::vector<std::string> names = fields(header);
    const std::vector<std::string> values = fields(last);
    ASSERT_EQ(names.size(), values.size());
    const auto value = [&](const char* name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return std::stod(values[i]);
            }
        }
        ADD_FAILURE() << "no column " << name;
        return 0.0;
    };
    EXPECT_EQ(static_cast<float>(value("pos_x")), final_state.position.x);
    EXPECT_EQ(static_cast<float>(value("pos_y")), final_state.position.y);
    EXPECT_EQ(static_cast<float>(value("pos_z")), final_state.position.z);
    EXPECT_EQ(static_cast<float>(value("vel_z")), final_state.velocity.z);
    EXPECT_EQ(value("speed"), final_state.speed);
    EXPECT_EQ(value("elevator"), final_state.elevator);
    EXPECT_EQ(value("throttle"), final_state.throttle);
}

// File > Open plane mid-run ends the flight's recording and begins the new plane's in a file of
// its own; each is whole and checks.
TEST_F(WindowRecordingTest, AnotherPlaneOpenedMidRunIsRecordedInAFileOfItsOwn) {
    const std::string glider = (fs::temp_directory_path() / ("avilo_glider_" + std::to_string(::getpid()) + ".pla")).string();
    std::ofstream(glider) << "0.0015\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n";
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s+");
    ASSERT_TRUE(wait_for_frames(20));
    const std::string first = sink_->path();
    testing::inside_modal_loop([&](QWidget* modal) { choose_file(modal, glider); },
                               [&] { window_->on_command(open_plane_command_id); });
    ASSERT_TRUE(wait_for_frames(110));
    QTest::keyClicks(window_.get(), "2");
    ASSERT_TRUE(wait_for_frames(5));
    window_->close();
    sink_->close();
    fs::remove(glider);

    const std::string second = sink_->path();
    EXPECT_TRUE(sink_->problem().empty()) << sink_->problem();
    EXPECT_EQ(flight_files(folder_), (std::vector<std::string>{first, second}));
    EXPECT_NE(read_all(second).find(fs::path(glider).filename().string()), std::string::npos)
        << "the second recording is of the glider";
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        const ToolRun check = run_tool(std::string(AVILO_TOOL) + " check '" + path + "'");
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_TRUE(all_checkpoints_match(check.out)) << check.out;
    }
}

// File > Save flight as copies the flight so far as a whole recording while the flight and its
// recording go on.
TEST_F(WindowRecordingTest, SaveFlightAsCopiesTheFlightSoFarAsAWholeRecording) {
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(110));

    const std::string kept = folder_ + "/kept/circuit";  // the dialog adds .avf
    fs::create_directories(folder_ + "/kept");
    std::string caption;
    testing::inside_modal_loop(
        [&](QWidget* modal) {
            caption = modal->windowTitle().toStdString();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            choose_file(modal, kept);
        },
        [&] { window_->on_command(save_flight_command_id); });
    EXPECT_EQ(caption, "Save flight as");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no warning came up";
    ASSERT_TRUE(fs::exists(kept + ".avf"));
    ASSERT_TRUE(wait_for_frames(10));
    EXPECT_EQ(window_->findChild<QLabel*>("replay_status")->text().toStdString(), "") << "the recording goes on";
    window_->close();
    sink_->close();

    const ToolRun copy = run_tool(std::string(AVILO_TOOL) + " check '" + kept + ".avf'");
    EXPECT_EQ(copy.status, 0) << copy.out;
    const ToolRun whole = run_tool(std::string(AVILO_TOOL) + " check '" + sink_->path() + "'");
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_LT(std::stoul(copy.out), std::stoul(whole.out)) << copy.out << whole.out;
    const std::string original = read_all(sink_->path());
    const std::string copied = read_all(kept + ".avf");
    ASSERT_NE(copied.find(" end "), std::string::npos) << "the copy has its end";
    EXPECT_EQ(original.compare(0, copied.rfind("\n", copied.find(" end ")), copied, 0, copied.rfind("\n", copied.find(" end "))), 0)
        << "the copy is the recording so far, then its end";
}

// A recording of a scripted flight, made by the tool, replayed in the window: to its end with
// every checkpoint matching, stopped where a checkpoint differs, or taken over with the space
// bar, after which the keys fly again. The recording's Escape leaves the window as it is; the
// pilot's minimises it, and so pauses the replay. The replay is recorded anew, and the recording is kept
// once the pilot flies on from it: it then checks, and holds the replay's keys and the pilot's.
TEST_F(WindowRecordingTest, ARecordingReplaysInTheWindowUntilItEndsDiffersOrIsTakenOver) {
    fs::create_directories(folder_);
    const std::string script = folder_ + "/circuit.txt";
    std::ofstream(script) << "1 key s\n30 key 2222\n50 key \\e\n90 key 88\n";  // an Escape, as a pause
    const std::string recording = folder_ + "/circuit.avf";
    const ToolRun made =
        run_tool(std::string(AVILO_TOOL) + " fly --ticks 150 --input '" + script + "' --record '" + recording + "'");
    ASSERT_EQ(made.status, 0);
    const std::string text = read_all(recording);
    std::string tampered = text;
    const std::size_t checkpoint = tampered.find("\n100 checkpoint ");
    ASSERT_NE(checkpoint, std::string::npos);
    const std::size_t digit = checkpoint + std::string("\n100 checkpoint ").size();
    tampered[digit] = tampered[digit] == '0' ? '1' : '0';
    const std::string changed = folder_ + "/changed.avf";

    struct Case {
        const char* name;
        const std::string& file;
        bool take_over;
        const char* shown;
        bool pilot_flies;  // a key of the pilot's after the replay
    };
    const Case cases[] = {
        {"to its end", recording, false, "The replay ended: you fly on", false},
        {"to its end, and flown on", recording, false, "The replay ended: you fly on", true},
        {"a checkpoint changed", changed, false, "The replay differs from the recording at tick 100", false},
        {"taken over", recording, true, "You fly on from the replay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fs::create_directories(folder_);
        std::ofstream(recording) << text;
        std::ofstream(changed) << tampered;
        window_->set_replay_file(c.file);
        window_->show_and_start();
        const auto status = [&] { return window_->findChild<QLabel*>("replay_status")->text().toStdString(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Replaying " + fs::path(c.file).filename().string() +
                                                            ": Space takes over"; },
                                    wait_ms))
            << status();
        if (c.take_over) {
            window_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClicks(window_.get(), "x");  // the recording's keys fly: this one is ignored
            ASSERT_TRUE(wait_for_frames(2));
            EXPECT_EQ(frame_throttle(), 1.0);
            QTest::keyClick(window_.get(), Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 1; }, wait_ms));
            window_->showNormal();
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame_clock.frame_paused.load() == 0; }, wait_ms));
            window_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClicks(window_.get(), " ");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == c.shown; }, wait_ms)) << status();
        if (!c.take_over) {
            EXPECT_FALSE(window_->isMinimized()) << "the recording's Escape at tick 50";
            EXPECT_EQ(frame_clock.frame_paused.load(), 0);
        }
        if (c.pilot_flies) {
            window_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClicks(window_.get(), "x");
            EXPECT_EQ(frame_throttle(), 0.0);
        }
        ASSERT_TRUE(wait_for_frames(3));
        window_->close();
        sink_->close();
        const std::vector<std::string> kept = flight_files(folder_);
        ASSERT_EQ(kept.size(), c.pilot_flies ? 1u : 0u) << "a replay's recording is kept once the pilot flies on";
        if (c.pilot_flies) {
            const ToolRun check = run_tool(std::string(AVILO_TOOL) + " check '" + kept.front() + "'");
            EXPECT_EQ(check.status, 0) << check.out;
            EXPECT_TRUE(all_checkpoints_match(check.out)) << check.out;
            const std::string again = read_all(kept.front());
            const std::size_t pilots = again.find(" key x\n");
            EXPECT_NE(pilots, std::string::npos) << again;
            EXPECT_LT(again.find("1 key s\n"), pilots) << "the replay's key, then the pilot's";
        }
    }
}

}  // namespace
}  // namespace avilo
