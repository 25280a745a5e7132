// avilo report: each figure for the built-in trainer and the glider against a flight of its own
// here, flown step by step through frame_tick as docs/plane-authors.md defines it, without the tool's
// code; the figures move the right way when one coefficient moves; times follow the timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "aircraft/aircraft_setup.h"
#include "controls/joystick.h"
#include "csv_table.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "sim/vector_helpers.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"
#include "world/world.h"

namespace avilo::testing {
namespace {

// Checks the figures of avilo report by flying the same flights inside the test and comparing them
// with the CSV the tool prints. The flights share the global flight_state and aircraft_params:
// start loads the plane, launch_in_air or a saved state sets the scene, a pilot rule is begun, and
// then step and the rule's hold alternate. The results are kept by figure and unit, the pair by
// which Report finds a cell. The other tests compare runs of the tool with one another or with
// fixed text, for changed coefficients, timing, layout, wind and a missing file.
constexpr double pi = 3.141592653589793;
constexpr double steps_per_second = 1000.0 / 30.0;  // the default timing: one step every 30 ms

// The report's CSV as cells by figure and unit, per column.
struct Report {
    CsvTable table;
    // Figure and unit are matched together because a figure may have several rows: "take-off run"
    // is given both in s and in world units. A missing row comes back as text, so a comparison
    // fails with that text in its message.
    std::string cell(const std::string& figure, const std::string& unit, const std::string& column) const {
        const int c = table.column(column);
        for (const auto& row : table.rows) {
            if (row.size() > static_cast<std::size_t>(c) && row[0] == figure && row[1] == unit) {
                return row[static_cast<std::size_t>(c)];
            }
        }
        return "(no such row)";
    }
    // For cells known to hold a number: std::stod throws on words such as "launched in the air" or
    // the text for a missing row.
    double number(const std::string& figure, const std::string& unit, const std::string& column) const {
        return std::stod(cell(figure, unit, column));
    }
};

// The checks here are EXPECTs, so a failed run is still parsed and handed back, and the caller's
// look-ups then fail as well.
Report run_report(const std::vector<std::string>& arguments) {
    const ToolRun run = run_avilo(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Report{parse_csv(run.out)};
}

// The test pilot's rules, restated from docs/plane-authors.md.
struct Elevator {
    double elevator = 0.0;
    double last_vertical_speed = 0.0;
    // Call this once the launch or the restored state is in place: it takes over the elevator and
    // vertical speed of that moment, so the first change that hold measures is that of one step.
    void begin() {
        elevator = flight_state.elevator;
        last_vertical_speed = flight_state.velocity.z;
    }
    // Steers the vertical speed towards wanted, in world units a step. It expects the last step's
    // change to repeat, giving vz + change, and divides the excess over wanted by what a full unit
    // of elevator does at this speed and bank. With vz 0.010, 0.008 before, wanted 0 and effect
    // 0.02, the elevator moves by (0.002 + 0.010) / 0.02 = 0.6 towards down; -1 is full up.
    double hold(double wanted) {
        const double vz = flight_state.velocity.z;
        const double change = vz - last_vertical_speed;
        last_vertical_speed = vz;
        const double effect = aircraft_params.pitch_coef * flight_state.speed * flight_state.up.z;
        const double asked = elevator + (change + vz - wanted) / effect;
        // The clamped value is kept, so the next correction starts from the elevator really
        // applied. The caller gets the unclamped one, which shows when more than full elevator
        // would be needed.
        elevator = clamp_unit(asked);
        flight_state.elevator = elevator;
        return asked;
    }
};

// Holds the height at which begin was called. The vertical speed asked for is a tenth of the
// height error, against it: 0.2 too high asks for a descent of 0.02 a step, which fades as the
// error closes.
struct Level {
    Elevator elevator;
    double start = 0.0;
    void begin() {
        elevator.begin();
        start = flight_state.position.z;
    }
    double height() const { return static_cast<double>(flight_state.position.z) - start; }
    double hold() { return elevator.hold(-0.1 * height()); }
};

// Holds a speed with the elevator alone, by trading speed for height. wanted is summed up over the
// steps, so it settles at the climb or sink that keeps the speed steady. begin does not clear it,
// so a new flight needs a new object.
struct HoldSpeed {
    Elevator elevator;
    double target = 0.0;
    double wanted = 0.0;
    double last = 0.0;
    void begin(double speed) {
        elevator.begin();
        target = speed;
        // The length of the velocity is used because launch_in_air sets the velocity and leaves
        // flight_state.speed alone; hold reads speed after a step.
        last = vector_length(flight_state.velocity);
    }
    void hold() {
        const double s = flight_state.speed;
        // Gaining speed, or being above the target, raises the climb asked for. The factor s /
        // gravity turns a change of speed into the climb of equal energy, as s * ds = gravity *
        // dh. At s 0.32, last 0.31 and target 0.30 the bracket is 0.01 + 0.016 * 0.02 = 0.01032.
        wanted += 0.05 * (s - last + 0.016 * (s - target)) * (s / aircraft_params.gravity);
        last = s;
        elevator.hold(wanted);
    }
};

// In degrees: 0 with the wings level, positive to the right, and 90 when up.z has come down to 0
// with side pointing straight down.
double bank() { return std::atan2(-static_cast<double>(flight_state.side.z), flight_state.up.z) * 180.0 / pi; }

void step() { frame_tick(1); }

// Height is left out, so a climb or a descent adds nothing to a run or a path.
double ground_distance(const Vector3& a, const Vector3& b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Has to come before any flight, as the launches that follow fly the plane loaded here. It also
// leaves the model ready for the take-off, which begins without a launch of its own.
void start(const std::string& plane) {
    reset_program_state();
    load_aircraft(plane.c_str());  // an empty name: the built-in trainer, as the tool flies it
    calibrate_joystick();
}

// Speed is in world units a step, a hundredth of the speed text: 0.3 is shown as 30. The launch
// comes first so that the height, velocity and throttle written after it stand. The height is 1000
// above -1.8, the z of a plane standing on the ground.
void launch_in_air(double speed, double throttle) {
    launch_aircraft();
    flight_state.position.z = static_cast<float>(static_cast<double>(-1.8f) + 1000.0);
    flight_state.velocity = Vector3{0.0f, static_cast<float>(speed), 0.0f};
    flight_state.throttle = throttle;
}

// What the report must say, from flights of the test's own.
struct Expected {
    std::map<std::string, std::string> text;  // cells that are words
    std::map<std::string, double> number;     // cells that are numbers, by "figure|unit"
};

// The test splits the key again at its first bar, so a figure must not contain one. The unit may
// be empty, as for the touchdown's outcome.
std::string key(const char* figure, const char* unit) { return std::string(figure) + "|" + unit; }

// The order of the flights matters: the turn starts from the cruise that ends the top speed
// flight, and the touchdown from the glide of lowest sink. For both, the flight state and the
// pilot's rule are saved together, because the rule remembers the elevator and the last vertical
// speed.
Expected fly_the_definitions(const std::string& plane) {
    Expected x;
    start(plane);

    // Take-off: from the start-up's launch, full throttle and full up elevator.
    if (flight_state.position.z == -1.8f) {
        const Vector3 from = flight_state.position;
        flight_state.throttle = 1.0;
        flight_state.elevator = -1.0;
        int steps = 0;
        // The limit of 3000 steps, 90 s at the default timing, ends the run of a plane that does
        // not lift off.
        while (steps < 3000 && flight_state.airborne == 0) {
            step();
            ++steps;
        }
        x.number[key("take-off run (full throttle and full up elevator)", "steps")] = steps;
        x.number[key("take-off run", "s")] = steps / steps_per_second;
        x.number[key("take-off run", "world units")] = ground_distance(from, flight_state.position);
    } else {
        x.text[key("take-off run", "s")] = "launched in the air";
    }

    // Top speed: level at 100, full throttle, until steady.
    launch_in_air(1.0, 1.0);
    Level level;
    level.begin();
    double mark = 0.0;
    for (int n = 1; n <= 20000; ++n) {
        step();
        level.hold();
        if (n % 100 == 0) {
            // Steady means a change below 1e-5 over the last 100 steps, 0.001 in the speed text.
            // Nothing is accepted before step 500, so a brief lull after the launch cannot pass
            // for the top speed.
            const bool steady = n >= 500 && std::fabs(flight_state.speed - mark) < 1e-5;
            mark = flight_state.speed;
            if (steady) {
                break;
            }
        }
    }
    // A speed reached while climbing or sinking would not be a level one, so the flight must end
    // within 0.2 of its starting height.
    EXPECT_LE(std::fabs(level.height()), 0.2);
    x.number[key("top speed in level flight at full throttle", "speed text")] = flight_state.speed * 100;
    const FlightState cruise = flight_state;
    const Level cruise_rule = level;

    // Slowest level speed: level at 100, throttle closed, until full up is not enough.
    launch_in_air(1.0, 0.0);
    level.begin();
    for (int n = 1; n <= 20000; ++n) {
        step();
        // hold returns the elevator before clamping, so a value below -1 means that full up no
        // longer carries the plane. The speed at that step is the figure.
        if (level.hold() < -1.0) {
            break;
        }
    }
    x.number[key("slowest speed that holds level flight", "speed text")] = flight_state.speed * 100;

    // Every whole speed from 1 to 100, held for 1000 steps at full throttle and power off.
    double best_climb = -INFINITY, best_ratio = -INFINITY, lowest_sink = INFINITY;
    int climb_at = 0, glide_at = 0, sink_at = 0;
    FlightState sink_end{};
    HoldSpeed sink_rule;
    for (const double throttle : {1.0, 0.0}) {
        for (int v = 1; v <= 100; ++v) {
            launch_in_air(v / 100.0, throttle);
            HoldSpeed rule;
            // Rounded to float as launch_in_air rounds the velocity, so the flight starts exactly
            // at its target.
            const double target = static_cast<float>(v / 100.0);
            rule.begin(target);
            bool held = true;
            double window_start = 0.0, ground = 0.0;
            Vector3 previous{};
            for (int n = 1; n <= 1000; ++n) {
                step();
                rule.hold();
                const double off = std::fabs(flight_state.speed - target);
                // One miss drops the speed for good. The plane must stay airborne; after 100 steps
                // it must be within 5 of the target in the speed text, and after 800 steps within
                // 0.5.
                held = held && flight_state.airborne != 0 && (n <= 100 || off <= 0.05) && (n <= 800 || off <= 0.005);
                // The last 200 steps are measured, once the speed has settled: the height is noted
                // at the end of step 800 and the ground distance is summed from step 801 on, with
                // previous still holding the position of step 800.
                if (n == 800) {
                    window_start = flight_state.position.z;
                } else if (n > 800) {
                    ground += ground_distance(previous, flight_state.position);
                }
                previous = flight_state.position;
            }
            if (!held) {
                continue;
            }
            const double gained = static_cast<double>(flight_state.position.z) - window_start;
            if (throttle > 0.0 && gained / 200 > best_climb) {
                best_climb = gained / 200;
                climb_at = v;
            }
            // A glide counts only if it lost height, which also keeps the division away from zero:
            // 60 over the ground for 6 of height is a ratio of 10.
            if (throttle == 0.0 && gained < 0.0 && ground / -gained > best_ratio) {
                best_ratio = ground / -gained;
                glide_at = v;
            }
            if (throttle == 0.0 && -gained / 200 < lowest_sink) {
                lowest_sink = -gained / 200;
                sink_at = v;
                sink_end = flight_state;
                sink_rule = rule;
            }
        }
    }
    // From world units a step to altitude a second: the altitude figure counts 5 to a world unit,
    // so a climb of 0.01 a step is 0.05 * 33.3, about 1.67 alt/s.
    x.number[key("best climb rate at full throttle", "alt/s")] = best_climb * 5 * steps_per_second;
    x.number[key("best climb at", "speed text")] = climb_at;
    x.number[key("best glide ratio with the throttle closed", "distance/height")] = best_ratio;
    x.number[key("best glide at", "speed text")] = glide_at;
    x.number[key("lowest sink rate with the throttle closed", "alt/s")] = lowest_sink * 5 * steps_per_second;
    x.number[key("lowest sink at", "speed text")] = sink_at;

    // Roll: level at 30, full throttle, full right aileron, until the wings stand vertical.
    launch_in_air(0.3, 1.0);
    flight_state.aileron = -1.0;
    level.begin();
    int roll_steps = 0;
    // The Level rule goes on working the elevator during the roll. An up.z of 0 or less means 90
    // degrees is reached or passed, and the limit of 1000 steps ends a roll that does not get
    // there.
    do {
        step();
        level.hold();
        ++roll_steps;
    } while (flight_state.up.z > 0.0f && roll_steps < 1000);
    x.number[key("roll to 90 degrees of bank at full aileron from speed 30", "s")] = roll_steps / steps_per_second;

    // Turn: from the cruise, the steepest whole bank that stays within 0.2 of the height for 360 degrees.
    for (int b = 89; b >= 1; --b) {
        flight_state = cruise;
        level = cruise_rule;
        bool rolled_in = false, failed = false;
        int turn_steps = 0;
        double turned = 0.0, path = 0.0, last = 0.0;
        Vector3 previous{};
        for (int n = 1; n <= 21000 && !failed && std::fabs(turned) < 2 * pi; ++n) {
            step();
            level.hold();
            const double gap = (b - bank()) * pi / 180.0;
            // Asks for half of the remaining bank in the next step; roll_coef * speed is the roll
            // of a step at full aileron. A gap of 0.07 radians with 0.1 a step gives 0.35 of
            // aileron, negative because right is negative.
            flight_state.aileron = -clamp_unit(0.5 * gap / (aircraft_params.roll_coef * flight_state.speed));
            failed = std::fabs(level.height()) > 0.2;
            const double heading = std::atan2(static_cast<double>(flight_state.forward.x), flight_state.forward.y);
            if (rolled_in) {
                // The remainder takes the short way round where the heading jumps from pi to -pi:
                // from 3.13 to -3.13 counts as about 0.023, not -6.26.
                turned += std::remainder(heading - last, 2 * pi);
                path += ground_distance(previous, flight_state.position);
                ++turn_steps;
            } else {
                // Counting starts with the step after the bank first comes within 1 degree, so the
                // roll-in adds nothing to the path or the time. A bank not reached in 1000 steps
                // is given up.
                rolled_in = std::fabs(bank() - b) < 1.0;
                failed = failed || (!rolled_in && n >= 1000);
            }
            last = heading;
            previous = flight_state.position;
        }
        if (!failed && std::fabs(turned) >= 2 * pi) {
            x.number[key("tightest level turn at full throttle: bank", "degrees")] = b;
            // The path flown in one full circle is its circumference, so dividing by 2 pi gives
            // the radius.
            x.number[key("tightest level turn: radius", "world units")] = path / (2 * pi);
            x.number[key("tightest level turn: time for 360 degrees", "s")] = turn_steps / steps_per_second;
            x.number[key("tightest level turn: mean speed", "speed text")] = path / turn_steps * 100;
            break;
        }
    }

    // Touchdown: the glide of lowest sink, moved down to 5 above the ground and flown on.
    flight_state = sink_end;
    // Only the height changes. HoldSpeed reads no height, so the glide goes on undisturbed to the
    // ground.
    flight_state.position.z = static_cast<float>(static_cast<double>(-1.8f) + 5.0);
    double sink = 0.0;
    while (flight_state.airborne != 0) {
        // Taken before the step, so that at the end it is the sink of the last moment in the air,
        // not what the touchdown made of it.
        sink = -flight_state.velocity.z;
        step();
        sink_rule.hold();
    }
    x.text[key("touchdown from the glide of lowest sink", "")] = flight_state.crashed != 0 ? "crashes" : "lands";
    x.number[key("sink rate at that touchdown", "alt/s")] = sink * 5 * steps_per_second;
    return x;
}

TEST(ReportCommandTest, EachFigureIsThatOfItsFlight) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string plane;  // as the test loads it
        std::string column;
    };
    const Case cases[] = {
        {"built-in trainer", {"report", "--csv", "--with-default"}, "", "built-in trainer"},
        {"glider", {"report", "--csv", "data/glider.pla"}, source_path("data/glider.pla"), "data/glider.pla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = run_report(c.arguments);
        const Expected expected = fly_the_definitions(c.plane);
        // Fourteen figures are numbers without the take-off and seventeen with it. The four of the
        // turn are missing if no bank succeeds, which leaves at most thirteen and fails here.
        EXPECT_GE(expected.number.size(), 14u);  // every figure but the take-off of a glider
        for (const auto& [name, text] : expected.text) {
            SCOPED_TRACE(name);
            const std::size_t bar = name.find('|');
            EXPECT_EQ(report.cell(name.substr(0, bar), name.substr(bar + 1), c.column), text);
        }
        for (const auto& [name, value] : expected.number) {
            SCOPED_TRACE(name);
            const std::size_t bar = name.find('|');
            const std::string cell = report.cell(name.substr(0, bar), name.substr(bar + 1), c.column);
            // The report prints to one or two decimals; the flights must agree to its last digit.
            const std::size_t point = cell.find('.');
            // For "12.34" the last digit is worth 0.01, so the flight may differ by 0.005. A cell
            // without a point has to match as a whole number.
            const double last_digit = point == std::string::npos ? 0.0 : std::pow(10.0, -double(cell.size() - point - 1));
            EXPECT_NEAR(std::stod(cell), value, last_digit / 2 + 1e-9) << cell;
        }
        EXPECT_EQ(report.cell("a touchdown crashes above", "alt/s", c.column), "5.00");
    }
}

TEST(ReportCommandTest, FiguresMoveTheRightWayWithOneCoefficient) {
    const std::string trainer = "0.0035\n0.0066\n0.00133\n0.0066\n0.133\n0.066\n256\nT\nF\n";
    struct Case {
        const char* name;
        std::string changed;  // the trainer with one line changed
        const char* figure;
        const char* unit;
        int direction;  // +1: the figure grows, -1: it shrinks
    };
    // Replaces the first match, so the text must pick out one line: 0.0066 stands in the trainer
    // twice, and the drag cases add the line after it to reach the first. Text that is not found
    // makes replace throw.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string file = trainer;
        file.replace(file.find(from), from.size(), to);
        return file;
    };
    const Case cases[] = {
        {"more thrust, shorter take-off", with("0.0035", "0.005"), "take-off run (full throttle and full up elevator)",
         "steps", -1},
        {"more thrust, higher top speed", with("0.0035", "0.005"), "top speed in level flight at full throttle",
         "speed text", +1},
        {"more thrust, better climb", with("0.0035", "0.005"), "best climb rate at full throttle", "alt/s", +1},
        {"more drag, lower top speed", with("0.0066\n0.00133", "0.009\n0.00133"),
         "top speed in level flight at full throttle", "speed text", -1},
        {"more drag, worse glide", with("0.0066\n0.00133", "0.009\n0.00133"),
         "best glide ratio with the throttle closed", "distance/height", -1},
        {"more roll effect, faster roll", with("0.133", "0.2"), "roll to 90 degrees of bank at full aileron from speed 30",
         "s", -1},
        {"more lift, slower level flight", with("0.00133", "0.003"), "slowest speed that holds level flight",
         "speed text", -1},
        {"more elevator effect, steeper turn", with("0.066\n256", "0.1\n256"),
         "tightest level turn at full throttle: bank", "degrees", +1},
    };
    const std::string base = write_temporary_file(trainer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string changed = write_temporary_file(c.changed);
        const Report report = run_report({"report", "--csv", base, changed});
        const double before = report.number(c.figure, c.unit, base);
        const double after = report.number(c.figure, c.unit, changed);
        // The sign turns both directions into one check: from 120 to 90 steps with direction -1
        // gives +30. A figure that does not move fails.
        EXPECT_GT((after - before) * c.direction, 0.0) << before << " then " << after;
        std::remove(changed.c_str());
    }
    std::remove(base.c_str());
}

TEST(ReportCommandTest, TheTimingChangesSecondsAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::string> timing;
        // The time of one step over 30 ms, that is period / moves / 30: three moves in 30 ms make
        // 10 ms steps, a third, while two moves in 60 ms make 30 ms again.
        double seconds_factor;  // against the default 30 ms and one step a tick
    };
    const Case cases[] = {
        {"default", {}, 1.0},
        {"three steps a tick", {"--moves", "3"}, 1.0 / 3},
        {"a 10 ms period", {"--period", "10"}, 1.0 / 3},
        {"both", {"--moves=2", "--period=60"}, 1.0},
    };
    const Report plain = run_report({"report", "--csv", "data/racer.pla"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"report", "--csv", "data/racer.pla"};
        arguments.insert(arguments.end(), c.timing.begin(), c.timing.end());
        const Report timed = run_report(arguments);
        for (std::size_t r = 0; r < plain.table.rows.size(); ++r) {
            const auto& row = plain.table.rows[r];
            SCOPED_TRACE(row[0] + " " + row[1]);
            ASSERT_LT(r, timed.table.rows.size());
            // Column 2 is the plane's, after figure and unit. The plane has to be one that takes
            // off from the ground, since std::stod below would throw on the words a glider gets
            // for its run in seconds.
            const std::string& value = timed.table.rows[r][2];
            if (row[1] == "s") {
                EXPECT_NEAR(std::stod(value), std::stod(row[2]) * c.seconds_factor, 0.01);
            } else if (row[1] == "alt/s") {
                // Rates grow as the step gets shorter, and the rounding of the plain figure grows
                // with them, so the tolerance is scaled too: 0.06 for three steps a tick.
                EXPECT_NEAR(std::stod(value), std::stod(row[2]) / c.seconds_factor, 0.02 / c.seconds_factor);
            } else {
                EXPECT_EQ(value, row[2]);
            }
        }
    }
}

TEST(ReportCommandTest, TheTableLinesUpAsTheCsvSays) {
    const ToolRun text = run_avilo({"report", "--with-default", "data/racer.pla"});
    const Report csv = run_report({"report", "--csv", "--with-default", "data/racer.pla"});
    ASSERT_EQ(text.exit_status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.out.size();) {
        const std::size_t end = text.out.find('\n', at);
        lines.push_back(text.out.substr(at, end - at));
        at = end + 1;
    }
    // One line for each row and one for the header, whose plane names then mark where the columns
    // start.
    ASSERT_EQ(lines.size(), csv.table.rows.size() + 1);
    const std::size_t column = lines[0].find("built-in trainer");
    const std::size_t last = lines[0].find("data/racer.pla");
    ASSERT_NE(column, std::string::npos);
    for (std::size_t r = 0; r < csv.table.rows.size(); ++r) {
        SCOPED_TRACE(lines[r + 1]);
        EXPECT_EQ(lines[r + 1].substr(0, csv.table.rows[r][0].size()), csv.table.rows[r][0]);
        EXPECT_EQ(lines[r + 1].substr(column, csv.table.rows[r][2].size()), csv.table.rows[r][2]);
        // Taken to the end of the line, so the last column must carry no trailing blanks.
        EXPECT_EQ(lines[r + 1].substr(last), csv.table.rows[r][3]);
    }
}

// --settings flies the test flights in that file's air: still air, as shipped, gives the report of
// no file byte for byte; a steady wind adds the figures of flights straight into it after the
// others. Flying relative to the air as in still air, the model's speed over the ground into the
// wind is its airspeed less the wind, it stands still in a head wind of its top speed, and its
// take-off run into the wind is shorter over the ground.
TEST(ReportCommandTest, InAWindTheReportAddsTheFiguresOfFlightsIntoIt) {
    const ToolRun plain = run_avilo({"report", "--with-default", "data/glider.pla"});
    const ToolRun shipped = run_avilo({"report", "--with-default", "data/glider.pla", "--settings", "data/AviloWin.ini"});
    EXPECT_EQ(shipped.exit_status, 0) << shipped.err;
    EXPECT_EQ(shipped.out, plain.out);

    TemporaryFiles files;
    const std::string windy = files.write("[air]\nwind_speed=5\nwind_from=270\n");
    const Report still = run_report({"report", "--csv", "--with-default", "data/glider.pla"});
    const Report wind = run_report({"report", "--csv", "--with-default", "data/glider.pla", "--settings", windy});
    // In the order the report appends them: the loop below matches them by position, and the later
    // checks pick them by index.
    const std::vector<std::pair<std::string, std::string>> added = {
        {"the wind turned to blow against the take-off run", "speed text"},
        {"take-off run into the wind", "s"},
        {"take-off run into the wind", "world units"},
        {"speed over the ground into the wind at the best glide speed", "speed text"},
        {"speed over the ground into the wind: level at full throttle", "speed text"},
        {"strongest head wind it flies against: level at full throttle", "speed text"},
    };
    ASSERT_EQ(wind.table.rows.size(), still.table.rows.size() + added.size());
    for (std::size_t r = 0; r < wind.table.rows.size(); ++r) {
        const auto& row = wind.table.rows[r];
        const auto expected = r < still.table.rows.size() ? std::make_pair(still.table.rows[r][0], still.table.rows[r][1])
                                                          : added[r - still.table.rows.size()];
        EXPECT_EQ(std::make_pair(row[0], row[1]), expected);
    }
    // The wind is given in the units of the speed text, so wind_speed=5 reads 5.0.
    EXPECT_EQ(wind.cell(added[0].first, added[0].second, "data/glider.pla"), "5.0");
    EXPECT_EQ(wind.cell(added[1].first, added[1].second, "data/glider.pla"), "launched in the air");
    for (const char* column : {"built-in trainer", "data/glider.pla"}) {
        SCOPED_TRACE(column);
        const double glide = still.number("best glide at", "speed text", column);
        EXPECT_NEAR(wind.number(added[3].first, added[3].second, column), glide - 5.0, 0.5);
        const double top = still.number("top speed in level flight at full throttle", "speed text", column);
        EXPECT_NEAR(wind.number(added[4].first, added[4].second, column), top - 5.0, 0.2);
        // This figure is the top speed itself and does not depend on the wind of 5 in the file.
        EXPECT_NEAR(wind.number(added[5].first, added[5].second, column), top, 0.2);
    }
    // Compared for the trainer alone, as the glider is launched in the air and has no run to
    // measure.
    const double run_still = still.number("take-off run", "world units", "built-in trainer");
    EXPECT_LT(wind.number(added[2].first, added[2].second, "built-in trainer"), run_still);
}

TEST(ReportCommandTest, APlaneFileThatCannotBeOpenedEndsWithStatusOne) {
    // The unreadable file is named second, and standard output must still be empty: no partial
    // report for the plane before it.
    const ToolRun run = run_avilo({"report", "data/trner486.pla", "data/no_such_plane.pla"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "avilo: cannot open plane file 'data/no_such_plane.pla': No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace avilo::testing
