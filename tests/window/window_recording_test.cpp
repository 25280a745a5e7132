// A flight flown in the real window is recorded as it happens and replays bit for bit through
// the avilo tool; a recording replayed in the window goes as it went, and the pilot can take over.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/frame_clock.h"
#include "platform/periodic_timer_std_thread.h"
#include "platform/qt/window_frames.h"
#include "platform/sdl/joystick_device.h"
#include "platform/controls_file.h"
#include "platform/services.h"
#include "recording/flight_file_sink.h"
#include "recording/flight_files.h"
#include "recording/flight_recorder.h"
#include "test_support/platform_doubles.h"
#include "test_support/scoped_process_state.h"
#include "window/main_window.h"
#include "window_flight.h"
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

// The tool's check of a recording: status 0, and every checkpoint matches.
void expect_checks(const std::string& path) {
    const ToolRun check = run_tool(std::string(AVILO_TOOL) + " check '" + path + "'");
    EXPECT_EQ(check.status, 0) << path << ": " << check.out;
    EXPECT_TRUE(all_checkpoints_match(check.out)) << path << ": " << check.out;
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

// The last row of the tool's CSV, each value by its column's name.
std::map<std::string, std::string> last_row(const std::string& csv) {
    std::stringstream rows(csv);
    std::string header;
    std::string last;
    std::getline(rows, header);
    for (std::string row; std::getline(rows, row);) {
        last = row;
    }
    const std::vector<std::string> names = fields(header);
    const std::vector<std::string> values = fields(last);
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        row[names[i]] = values[i];
    }
    EXPECT_EQ(names.size(), values.size()) << csv;
    return row;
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

    bool start_and_activate() { return testing::start_and_activate(*window_); }

    // Records into another folder from the start-up on, in place of the fixture's.
    void record_into(const std::string& folder) {
        auto sink = std::make_unique<FlightFileSink>(folder, 1798102800);
        auto recorder = std::make_unique<FlightRecorder>(*sink);
        recording_hooks.recorder = recorder.get();
        window_->set_recording(recorder.get(), sink.get());
        recorder_ = std::move(recorder);
        sink_ = std::move(sink);
    }

    // The window's start-up with a replay of 2000 ticks of the trainer's take-off run, until the
    // bar says it replays.
    bool start_replaying_a_long_flight() {
        fs::create_directories(folder_);
        const std::string script = folder_ + "/long.txt";
        std::ofstream(script) << "1 key s\n";
        const std::string recording = folder_ + "/long.avf";
        if (run_tool(std::string(AVILO_TOOL) + " fly --ticks 2000 --input '" + script + "' --record '" + recording +
                     "'")
                .status != 0) {
            return false;
        }
        window_->set_replay_file(recording);
        window_->show_and_start();
        return QTest::qWaitFor(
            [&] {
                return window_->findChild<QLabel*>("replay_status")->text() == "Replaying long.avf: Space takes over";
            },
            wait_ms);
    }

    bool wait_for_frames(unsigned long more) { return testing::wait_for_frames(*window_, more); }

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
    ASSERT_TRUE(wait_for_frames(20));
    // The pilot's pause, the elevator centred during it and a dialog that holds the flight too:
    // no tick runs meanwhile, and the recording goes on as if there had been no pause.
    QTest::keyClicks(window_.get(), "p0");
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    testing::inside_modal_loop([&](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); },
                               [&] { window_->on_command(keys_command_id); });
    EXPECT_EQ(frame_clock.frame_held.load(), 1);
    window_->activateWindow();
    QTest::keyClicks(window_.get(), "P");
    EXPECT_EQ(frame_clock.frame_held.load(), 0);
    ASSERT_TRUE(wait_for_frames(100));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    const FlightState final_state = flight_state;

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    EXPECT_EQ(fs::path(path).parent_path().string(), folder_);
    EXPECT_TRUE(sink_->problem().empty()) << sink_->problem();

    expect_checks(path);
    std::stringstream recorded;
    recorded << std::ifstream(path).rdbuf();
    EXPECT_NE(recorded.str().find(" key p\n"), std::string::npos);
    EXPECT_NE(recorded.str().find(" elevator 0\n"), std::string::npos);

    const ToolRun fly = run_tool(std::string(AVILO_TOOL) + " fly --input '" + path + "'");
    ASSERT_EQ(fly.status, 0);
    const std::map<std::string, std::string> row = last_row(fly.out);
    const auto value = [&](const char* name) {
        const auto found = row.find(name);
        if (found == row.end()) {
            ADD_FAILURE() << "no column " << name;
            return 0.0;
        }
        return std::stod(found->second);
    };
    EXPECT_EQ(static_cast<float>(value("pos_x")), final_state.position.x);
    EXPECT_EQ(static_cast<float>(value("pos_y")), final_state.position.y);
    EXPECT_EQ(static_cast<float>(value("pos_z")), final_state.position.z);
    EXPECT_EQ(static_cast<float>(value("vel_z")), final_state.velocity.z);
    EXPECT_EQ(value("speed"), final_state.speed);
    EXPECT_EQ(value("elevator"), final_state.elevator);
    EXPECT_EQ(value("throttle"), final_state.throttle);
}

// A flight flown with View > Auto zoom, switched on, zoomed on top of, off and on again, is
// recorded with its switches and checks through the tool, which replays the very same zoom.
TEST_F(WindowRecordingTest, AFlightWithTheAutoZoomIsRecordedAndChecksThroughTheTool) {
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(10));
    window_->on_command(auto_zoom_command_id);
    ASSERT_TRUE(wait_for_frames(5));
    QTest::keyClicks(window_.get(), "+");
    ASSERT_TRUE(wait_for_frames(5));
    window_->on_command(auto_zoom_command_id);
    ASSERT_TRUE(wait_for_frames(5));
    window_->on_command(auto_zoom_command_id);
    ASSERT_TRUE(wait_for_frames(110));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    const double final_scale = aircraft_params.view_scale;
    EXPECT_EQ(auto_zoom.on, 1);

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    std::ifstream file(path);
    int switches = 0;
    for (std::string line; std::getline(file, line);) {
        switches += line.size() > 10 && line.substr(line.size() - 10) == " auto-zoom" ? 1 : 0;
    }
    EXPECT_EQ(switches, 3);
    expect_checks(path);
    const ToolRun fly = run_tool(std::string(AVILO_TOOL) + " fly --every tick --input '" + path + "'");
    ASSERT_EQ(fly.status, 0);
    const std::map<std::string, std::string> row = last_row(fly.out);
    ASSERT_EQ(row.count("view_scale"), 1u);
    EXPECT_EQ(std::stod(row.at("view_scale")), final_scale);
    EXPECT_GE(final_scale, 256.0 * 1.1);  // never below the pilot's own zoom
}

// A flight in wind, gusts and thermals, from the user's own settings at the start and from the
// Air dialog mid-flight, is recorded with its air and checks through the tool, which flies the
// very same flight in the very same air.
TEST_F(WindowRecordingTest, AFlightInMovingAirWithTheAirDialogUsedMidFlightChecksThroughTheTool) {
    const std::string config = folder_ + "_air_config";
    fs::create_directories(config + "/avilowin");
    std::ofstream(config + "/avilowin/AviloWin.ini")
        << "[air]\nwind_speed=3\nwind_from=45\ngusts=1\nturbulence=0.4\nthermals=2\nthermal_strength=2\n"
           "thermal_size=25\nair_seed=5\n";
    // The user's settings only for the window's start-up: put back before the tool runs.
    std::optional<testing::ScopedVariables> variables;
    variables.emplace(std::vector<std::pair<const char*, std::string>>{{"XDG_CONFIG_HOME", config}});
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(20));
    const struct {
        const char* key;
        const char* text;
    } typed[] = {{"wind_speed", "6"},  {"wind_from", "200"},        {"gusts", "2.5"},      {"turbulence", "0.7"},
                 {"thermals", "4"},    {"thermal_strength", "3"},   {"thermal_size", "30"}, {"air_seed", "9"}};
    testing::inside_modal_loop(
        [&](QWidget* dialog) {
            for (const auto& field : typed) {
                dialog->findChild<QLineEdit*>(field.key)->setText(field.text);
            }
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        },
        [&] { window_->on_command(air_command_id); });
    ASSERT_TRUE(wait_for_frames(110));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    variables.reset();
    fs::remove_all(config);
    const FlightState final_state = flight_state;
    EXPECT_EQ(flight_settings.air, (AirSettings{6.0, 200.0, 2.5, 0.7, 4, 3.0, 30.0, 9}));

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    // The air of the start in the header, and the dialog's change as a record of its tick.
    const std::string recorded = read_all(path);
    EXPECT_NE(recorded.find("\nair wind_speed 3 wind_from 45 gusts 1 turbulence 0.4 thermals 2 thermal_strength 2 "
                            "thermal_size 25 air_seed 5\n"),
              std::string::npos)
        << recorded;
    EXPECT_TRUE(std::regex_search(recorded, std::regex("\n[0-9]+ air wind_speed 6 wind_from 200 gusts 2.5 turbulence "
                                                       "0.7 thermals 4 thermal_strength 3 thermal_size 30 air_seed 9\n")))
        << recorded;
    expect_checks(path);
    const ToolRun fly = run_tool(std::string(AVILO_TOOL) + " fly --input '" + path + "'");
    ASSERT_EQ(fly.status, 0);
    const std::map<std::string, std::string> row = last_row(fly.out);
    ASSERT_EQ(row.count("pos_x"), 1u);
    ASSERT_EQ(row.count("air_x"), 1u) << "the air's columns of a flight in moving air";
    EXPECT_NE(std::stod(row.at("air_x")), 0.0);
    EXPECT_EQ(static_cast<float>(std::stod(row.at("pos_x"))), final_state.position.x);
    EXPECT_EQ(static_cast<float>(std::stod(row.at("pos_y"))), final_state.position.y);
    EXPECT_EQ(static_cast<float>(std::stod(row.at("pos_z"))), final_state.position.z);
}

// OK in the joystick set-up mid-flight gives the device a new profile (the aileron and the
// elevator on each other's axis) and calibrates it again: the recording holds the set-up's
// change, and the tool replays the flight with it to the very same bits.
TEST_F(WindowRecordingTest, AFlightWithTheJoystickSetUpChangedMidFlightChecksThroughTheTool) {
    const std::string controls = folder_ + "_controls/avilowin/controls.ini";
    window_->set_controls_path(controls);
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    platform::set_virtual_joystick_axis(0, 12000);
    platform::set_virtual_joystick_axis(1, -9000);
    ASSERT_TRUE(wait_for_frames(20));
    testing::inside_modal_loop(
        [&](QWidget* dialog) {
            for (const auto& [key, axis] : {std::pair{"aileron_axis", 1}, std::pair{"elevator_axis", 0}}) {
                auto* box = dialog->findChild<QComboBox*>(key);
                ASSERT_NE(box, nullptr) << key;
                ASSERT_GE(box->findData(axis), 0) << key;
                box->setCurrentIndex(box->findData(axis));
            }
            dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok)->click();
        },
        [&] { window_->on_command(joystick_setup_command_id); });
    ASSERT_TRUE(fs::exists(controls)) << "OK saved the set-up";
    ASSERT_TRUE(wait_for_frames(110));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    fs::remove_all(folder_ + "_controls");

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    const std::string recorded = read_all(path);
    EXPECT_TRUE(std::regex_search(recorded, std::regex("\n[1-9][0-9]* joystick-setup\n[1-9][0-9]* caps 1 ")))
        << recorded;
    expect_checks(path);
}

// A device plugged in after start-up that its set-up names flies at once, its restart button
// restarts and a trim key trims it: the recording holds each as the key, the restart and the
// set-up change they are, and the tool replays the flight to the very same bits.
TEST_F(WindowRecordingTest, AFlightWithADevicePluggedInLaterItsSwitchAndATrimChecksThroughTheTool) {
    const std::string controls_folder = folder_ + "_controls";
    window_->set_controls_path(controls_folder + "/avilowin/controls.ini");
    const std::vector<platform::ControllerInfo> listed = joystick_.list_controllers();
    ASSERT_EQ(listed.size(), 1u);
    platform::ControlsFile controls;
    platform::ControllerProfile profile;
    profile.restart_button = 2;
    controls.devices.emplace_back(listed.front().guid, listed.front().name, profile);
    joystick_.set_controls(controls);
    platform::detach_virtual_joystick();
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(10));

    ASSERT_TRUE(platform::attach_virtual_joystick(3, 4));
    platform::set_virtual_joystick_axis(0, 9000);
    platform::set_virtual_joystick_axis(2, 32767);  // the throttle closed, which the safety asks for
    const auto status = [&](const char* name) { return window_->findChild<QLabel*>(name)->text().toStdString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("controls_status") == listed.front().name; }, wait_ms))
        << status("controls_status");
    ASSERT_TRUE(wait_for_frames(10));
    const std::uint32_t launches = frame_clock.facts.launches.load();
    platform::set_virtual_joystick_button(2, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame_clock.facts.launches.load() == launches + 1; }, wait_ms));
    platform::set_virtual_joystick_button(2, false);
    ASSERT_TRUE(wait_for_frames(10));
    QTest::keyClicks(window_.get(), "l");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status("tick_status") == "Aileron trim +0.03"; }, wait_ms))
        << status("tick_status");
    ASSERT_TRUE(wait_for_frames(110));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();
    joystick_.set_controls(platform::ControlsFile{});
    fs::remove_all(controls_folder);

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    const std::string recorded = read_all(path);
    EXPECT_NE(recorded.find(" key j\n"), std::string::npos) << recorded.substr(0, 2000);
    EXPECT_NE(recorded.find(" joystick-setup\n"), std::string::npos);
    expect_checks(path);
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
        expect_checks(path);
    }
}

// A moves_per_frame above 2^30 makes a first tick of minutes, while the window stays black: the
// bar says so before it ends, and that the recording, which could not hold that tick, ended with
// the start-up; the tool takes that recording as it is.
TEST_F(WindowRecordingTest, ATickOfMoreStepsThanARecordingHoldsIsNamedAndItsRecordingChecks) {
    const std::string config = folder_ + "_config";
    fs::create_directories(config + "/avilowin");
    std::ofstream(config + "/avilowin/AviloWin.ini") << "[config]\nmoves_per_frame=2000000000\n";
    {
        const testing::ScopedVariables variables{{{"XDG_CONFIG_HOME", config}}};
        window_->show_and_start();
        const auto status = [&](const char* label) { return window_->findChild<QLabel*>(label)->text().toStdString(); };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return status("tick_status") == "Each frame flies 2000000000 flight steps, which takes minutes: lower "
                                                    "moves_per_frame"; },
            wait_ms))
            << status("tick_status");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return status("replay_status") == "Not recorded: a tick of 2000000000 flight steps is more than the "
                                                      "1073741824 a recording holds"; },
            wait_ms))
            << status("replay_status");
        EXPECT_EQ(window_->frames().frame_count(), 0u) << "the first tick still runs";
        window_->close();
        sink_->close();
    }
    fs::remove_all(config);

    const ToolRun check = run_tool(std::string(AVILO_TOOL) + " check '" + sink_->path() + "'");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "0 ticks, the 1 checkpoint matches\n");
}

// A note too long for the bar at the window's first size (the file cannot be made, here as its
// folder lies under a plain file, with the reason last) is cut there: the label then shows it
// whole as its tooltip, and a click on it shows it whole in a box. A short note shows whole.
TEST_F(WindowRecordingTest, ANoteCutByTheBarShowsWholeAsItsTooltipAndInItsDetails) {
    struct Case {
        const char* name;
        std::string folder;
        std::string starts;  // the note's text begins and ends so
        std::string ends;
        bool cut;
    };
    const std::string blocked = folder_ + "_blocked";
    const Case cases[] = {
        {"the file cannot be made", blocked + "/flights", "Not recorded: cannot write " + blocked + "/flights/flight-",
         ".avf: Not a directory", true},
        {"no home folder", "", "Not recorded: no home folder to keep the flights in", "", false},
    };
    std::ofstream(blocked) << "a plain file where the flights' folder would be\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        record_into(c.folder);
        ASSERT_TRUE(start_and_activate());
        auto* label = window_->findChild<QLabel*>("replay_status");
        const auto text = [&] { return label->text().toStdString(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return text().rfind(c.starts, 0) == 0; }, wait_ms)) << text();
        EXPECT_EQ(text().substr(text().size() - c.ends.size()), c.ends);
        EXPECT_EQ(window_->client_view()->size(), QSize(800, 437)) << "the window's first size";
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_EQ(needed > label->contentsRect().width(), c.cut) << needed << " " << label->contentsRect().width();
        EXPECT_EQ(label->toolTip().toStdString(), c.cut ? text() : "");
        if (c.cut) {
            std::string shown;
            testing::inside_modal_loop(
                [&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    shown = box->text().toStdString();
                    box->accept();
                },
                [&] { QTest::mouseClick(label, Qt::LeftButton); });
            EXPECT_EQ(shown, text());
        }
    }
    fs::remove(blocked);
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

// Save flight as writes through a link to the file the link names, and keeps the link; a name
// that is no regular file, a FIFO here, stays as it was and the warning says why.
TEST_F(WindowRecordingTest, SaveFlightAsWritesThroughALinkAndRefusesAFifo) {
    ASSERT_TRUE(start_and_activate());
    QTest::keyClicks(window_.get(), "s");
    ASSERT_TRUE(wait_for_frames(20));
    fs::create_directories(folder_ + "/kept");
    const std::string target = folder_ + "/kept/target.avf";
    std::ofstream(target) << "an older flight";
    const std::string linked = folder_ + "/linked.avf";
    fs::create_symlink("kept/target.avf", linked);
    const std::string fifo = folder_ + "/pipe.avf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::string chosen;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"a link to an older flight", linked, {}},
        {"a FIFO", fifo, {"Cannot save \"" + fifo + "\": cannot write '" + fifo + "': not a regular file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file dialog asks before it replaces a file, and is answered yes; any other box is
        // a warning, read and closed.
        std::vector<std::string> warnings;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
            warnings.push_back(box->text().toStdString());
            box->close();
        });
        answer.start();
        testing::inside_modal_loop([&](QWidget* modal) { choose_file(modal, c.chosen); },
                                   [&] { window_->on_command(save_flight_command_id); });
        answer.stop();
        EXPECT_EQ(warnings, c.warnings);
    }
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(fs::read_symlink(linked), "kept/target.avf");
    EXPECT_EQ(read_all(target).rfind("avilo-recording ", 0), 0u) << "the flight went to the file the link names";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.front() == '.'; }), 0)
        << "no temporary file is left";
}

// A full disk, a file size limit standing in for it, stops the recording while keys are typed:
// the status bar says why, the file in the flights folder replays as far as it goes, and Save
// flight as saves the flight up to its last checkpoint as a whole recording, and says so.
TEST_F(WindowRecordingTest, AFullDiskStopsTheRecordingWholeAndSaveFlightAsSavesItToItsLastCheckpoint) {
    ASSERT_TRUE(start_and_activate());
    sink_->flush();
    const auto status = [&] { return window_->findChild<QLabel*>("replay_status")->text().toStdString(); };
    bool said = false;
    {
        const testing::ScopedFileSizeLimit limit(fs::file_size(sink_->path()) + 2000);
        ASSERT_TRUE(limit.in_force());
        for (int keys = 0; keys < 300; keys += 5) {
            QTest::keyClicks(window_.get(), "sxsxs");
            ASSERT_TRUE(wait_for_frames(4));
        }
        sink_->flush();
        said = QTest::qWaitFor([&] { return status() == "Not recorded: the recording stopped: File too large"; }, wait_ms);
    }
    ASSERT_TRUE(said) << status();
    EXPECT_EQ(recorder_->state(), FlightRecorder::State::failed) << "the recorder stopped with the writer";

    const std::string kept = folder_ + "/kept/circuit";  // the dialog adds .avf
    fs::create_directories(folder_ + "/kept");
    std::string message;
    testing::inside_modal_loop(
        [&](QWidget* modal) {
            QTimer::singleShot(0, [&] {
                QMessageBox* box = nullptr;
                if (QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; },
                                    wait_ms)) {
                    message = box->text().toStdString();
                    box->accept();
                }
            });
            choose_file(modal, kept);
        },
        [&] { window_->on_command(save_flight_command_id); });
    window_->close();
    sink_->close();

    const std::string recorded = read_all(sink_->path());
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back(), '\n') << "the file holds whole lines";
    const ToolRun unfinished = run_tool(std::string(AVILO_TOOL) + " check '" + sink_->path() + "'");
    EXPECT_EQ(unfinished.status, 0) << unfinished.out;
    EXPECT_NE(unfinished.out.find(" checkpoints match; the recording stops without its end line"), std::string::npos)
        << unfinished.out;

    const std::size_t last = recorded.rfind(" checkpoint ");
    ASSERT_NE(last, std::string::npos);
    const std::string tick = recorded.substr(recorded.rfind('\n', last) + 1, last - recorded.rfind('\n', last) - 1);
    EXPECT_GE(std::stoul(tick), 100u);
    EXPECT_EQ(message, "The flight is saved up to tick " + tick + ", its last checkpoint: the recording stopped: File too large.");
    const ToolRun copy = run_tool(std::string(AVILO_TOOL) + " check '" + kept + ".avf'");
    EXPECT_EQ(copy.status, 0) << copy.out;
    EXPECT_EQ(copy.out, tick + " ticks, all " + std::to_string(std::stoul(tick) / 100 + 1) + " checkpoints match\n");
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
            QTest::keyClicks(window_.get(), "p");  // the pilot's pause holds the replay too
            EXPECT_EQ(frame_clock.frame_held.load(), 1);
            QTest::keyClicks(window_.get(), "p");
            EXPECT_EQ(frame_clock.frame_held.load(), 0);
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
            expect_checks(kept.front());
            const std::string again = read_all(kept.front());
            const std::size_t pilots = again.find(" key x\n");
            EXPECT_NE(pilots, std::string::npos) << again;
            EXPECT_LT(again.find("1 key s\n"), pilots) << "the replay's key, then the pilot's";
        }
    }
}

// The air is the flight's: a change from the Air dialog during a replay takes over from it, as
// the pilot's restart does, while Cancel, or OK with nothing changed, leaves the replay flying.
TEST_F(WindowRecordingTest, TheAirDialogsChangeTakesOverFromAReplay) {
    ASSERT_TRUE(start_replaying_a_long_flight());
    const auto status = [&] { return window_->findChild<QLabel*>("replay_status")->text().toStdString(); };
    const auto answer = [&](const char* wind_speed, QDialogButtonBox::StandardButton button) {
        testing::inside_modal_loop(
            [&](QWidget* dialog) {
                dialog->findChild<QLineEdit*>("wind_speed")->setText(wind_speed);
                dialog->findChild<QDialogButtonBox*>()->button(button)->click();
            },
            [&] { window_->on_command(air_command_id); });
    };
    answer("5", QDialogButtonBox::Cancel);
    answer("0", QDialogButtonBox::Ok);
    ASSERT_TRUE(wait_for_frames(3));
    EXPECT_EQ(status(), "Replaying long.avf: Space takes over");
    answer("5", QDialogButtonBox::Ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "You fly on from the replay"; }, wait_ms)) << status();
    const TickLock lock;
    EXPECT_EQ(flight_settings.air.wind_speed, 5.0);
}

// The joystick set-up's Cancel leaves a replay going; its OK takes over from it, and the window's
// recording of the replay and of the flight that goes on with the new set-up checks through the tool.
TEST_F(WindowRecordingTest, TheJoystickSetUpsOkTakesOverFromAReplay) {
    window_->set_controls_path(folder_ + "/config/avilowin/controls.ini");
    ASSERT_TRUE(start_replaying_a_long_flight());
    const auto status = [&] { return window_->findChild<QLabel*>("replay_status")->text().toStdString(); };
    const auto answer = [&](QDialogButtonBox::StandardButton button) {
        testing::inside_modal_loop(
            [&](QWidget* dialog) { dialog->findChild<QDialogButtonBox*>("buttons")->button(button)->click(); },
            [&] { window_->on_command(joystick_setup_command_id); });
    };
    answer(QDialogButtonBox::Cancel);
    ASSERT_TRUE(wait_for_frames(3));
    EXPECT_EQ(status(), "Replaying long.avf: Space takes over");
    answer(QDialogButtonBox::Ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "You fly on from the replay"; }, wait_ms)) << status();
    ASSERT_TRUE(wait_for_frames(110));  // past a checkpoint of the hundreds
    window_->close();
    sink_->close();

    const std::string path = sink_->path();
    ASSERT_FALSE(path.empty()) << sink_->problem();
    EXPECT_NE(read_all(path).find(" joystick-setup\n"), std::string::npos);
    expect_checks(path);
}

// Once the pilot flies on from a replay, the bar says so until the next restart or crash, and
// then says nothing of the replay.
TEST_F(WindowRecordingTest, FlyingOnFromAReplayIsSaidUntilTheNextRestartOrCrash) {
    fs::create_directories(folder_);
    const std::string script = folder_ + "/short.txt";
    std::ofstream(script) << "1 key s\n";
    const std::string recording = folder_ + "/short.avf";
    ASSERT_EQ(run_tool(std::string(AVILO_TOOL) + " fly --ticks 20 --input '" + script + "' --record '" + recording + "'")
                  .status,
              0);
    const std::string text = read_all(recording);  // each case's set-up empties the folder
    struct Case {
        const char* name;
        bool take_over;
        const char* shown;
        std::function<void(MainWindow&)> end;
    };
    const auto restart = [](MainWindow& w) { QTest::keyClicks(&w, "i"); };
    const auto crash = [](MainWindow&) {
        const TickLock lock;
        flight_state.crashed = 1;
    };
    const Case cases[] = {
        {"ended, then key i", false, "The replay ended: you fly on", restart},
        {"taken over, then a crash", true, "You fly on from the replay", crash},
        {"taken over, then key i", true, "You fly on from the replay", restart},
        {"ended, then a crash", false, "The replay ended: you fly on", crash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fs::create_directories(folder_);
        std::ofstream(recording) << text;
        window_->set_replay_file(recording);
        window_->show_and_start();
        const auto status = [&] { return window_->findChild<QLabel*>("replay_status")->text().toStdString(); };
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        if (c.take_over) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return status() == "Replaying short.avf: Space takes over"; }, wait_ms))
                << status();
            QTest::keyClicks(window_.get(), " ");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return status() == c.shown; }, wait_ms)) << status();
        // A key that neither restarts nor crashes leaves it.
        QTest::keyClicks(window_.get(), "a");
        QTest::qWait(2 * MainWindow::status_refresh_ms);
        EXPECT_EQ(status(), c.shown);
        c.end(*window_);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status().empty(); }, wait_ms)) << status();
        window_->close();
        sink_->close();
    }
}

}  // namespace
}  // namespace avilo
