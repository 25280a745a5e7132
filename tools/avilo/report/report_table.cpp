/*
 * Lays out the test-flight figures as a table with one row per figure and one column per aircraft,
 * as aligned text or CSV. The row lists pair a label and unit with a Cell value, and cell() turns
 * that value and one aircraft's figures into text: a number in the pilot's units, or words where
 * the flight gave none. report_table gathers every cell before it writes a line, because the
 * column widths depend on all of them.
 */
#include "report/report_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "sim/flight_step.h"

namespace avilo::tool {
namespace {

constexpr double speed_text_units = 100.0;   // the speed text shows speed x 100
constexpr double altitude_text_units = 5.0;  // the altitude text shows height x 5

// The values pass through C variadic arguments, so each must match its conversion in the pattern:
// %u for a std::uint32_t, %d for an int.
template <typename... Values>
std::string format(const char* pattern, Values... values) {
    // Holds 63 characters and the closing zero; snprintf cuts off longer text.
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// A figure to so many decimals; one that is no number says so, and one that rounds to zero
// shows no sign.
std::string number(double value, int decimals) {
    // Handled before formatting, since printf's own spelling of these values differs between
    // platforms.
    if (std::isnan(value)) {
        return "not a number";
    }
    if (std::isinf(value)) {
        return value > 0 ? "infinite" : "minus infinite";
    }
    std::string text = format("%.*f", decimals, value);
    // With one decimal, -0.04 prints as "-0.0" and becomes "0.0", while -0.06 prints as "-0.1" and
    // keeps its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

// With a 30 ms period and one move there are 33.3 steps a second, so 100 steps take 3 s.
double seconds(std::uint32_t steps, const Timing& t) { return steps / t.steps_per_second(); }
// At 33.3 steps a second, 0.02 world units per step become 0.02 x 5 x 33.3, or 3.33 alt/s.
double per_second(double per_step, const Timing& t) { return per_step * altitude_text_units * t.steps_per_second(); }

// The caller formats the figure before this choice is made, so it is built even when words replace
// it. The runway test comes first because a launch in the air has no run to measure, whatever
// lifts_off holds.
std::string take_off_or(const FlightFigures& f, const std::string& figure) {
    if (!f.take_off.on_runway) {
        return "launched in the air";
    }
    return f.take_off.lifts_off ? figure : "does not lift off";
}

std::string slowest_cell(const FlightFigures& f) {
    switch (f.slowest.outcome) {
        case SlowestOutcome::found: return number(f.slowest.speed * speed_text_units, 1);
        case SlowestOutcome::never_held: return "does not hold level flight";
        case SlowestOutcome::not_reached: return "not reached";
    }
    // Reached only with a value outside the enumeration; leaving out a default case lets compilers
    // warn when a new outcome is not handled.
    return "";
}

std::string turn_or(const FlightFigures& f, const std::string& figure) {
    switch (f.turn.outcome) {
        case TurnOutcome::held: return figure;
        case TurnOutcome::no_level_flight: return "does not hold level flight";
        case TurnOutcome::not_held: return "does not hold a level turn";
    }
    return "";
}

std::string sweep_or(const SweepFigure& s, const char* missing, const std::string& figure) {
    return s.found ? figure : missing;
}

// Tests run in the order of the flight: without a glide of lowest sink there is no approach, and
// without reaching the ground there is no landing to judge.
std::string touchdown_cell(const FlightFigures& f) {
    if (!f.sink.found) {
        return "does not hold a glide";
    }
    if (!f.touchdown.reached) {
        return "does not touch down";
    }
    return f.touchdown.crashed ? "crashes" : "lands";
}

// A new value needs a case in cell() and a row in one of the lists below. The order here does not
// matter, since the rows set the printed order.
enum class Cell {
    take_off_steps, take_off_seconds, take_off_distance, top_speed, slowest_speed, climb_rate, climb_speed,
    glide_ratio, glide_speed, sink_rate, sink_speed, roll_seconds, turn_bank, turn_radius, turn_seconds,
    turn_speed, touchdown, touchdown_sink, crash_limit, wind_speed, wind_take_off_seconds, wind_take_off_distance,
    wind_glide_ground, wind_level_ground, strongest_head_wind
};

std::string wind_take_off_or(const FlightFigures& f, const std::string& figure) {
    if (!f.wind.take_off.on_runway) {
        return "launched in the air";
    }
    return f.wind.take_off.lifts_off ? figure : "does not lift off";
}

// Gives the text of one table cell. Where a figure is missing it returns the reason in words, so a
// default zero is not taken for a measurement.
std::string cell(Cell c, const FlightFigures& f, const Timing& t) {
    const char* no_climb = "does not hold a climb";
    const char* no_glide = "does not hold a glide";
    switch (c) {
        case Cell::take_off_steps: return take_off_or(f, format("%u", f.take_off.steps));
        case Cell::take_off_seconds: return take_off_or(f, number(seconds(f.take_off.steps, t), 2));
        case Cell::take_off_distance: return take_off_or(f, number(f.take_off.distance, 1));
        case Cell::top_speed:
            // A flight that lost its height is reported as such before its speed is looked at; a
            // speed still changing at the end is not given as a top speed.
            if (!f.top.held) {
                return "does not hold level flight";
            }
            return f.top.steady ? number(f.top.speed * speed_text_units, 1) : "not steady";
        case Cell::slowest_speed: return slowest_cell(f);
        case Cell::climb_rate: return sweep_or(f.climb, no_climb, number(per_second(f.climb.value, t), 2));
        case Cell::climb_speed: return sweep_or(f.climb, no_climb, format("%d", f.climb.speed_text));
        case Cell::glide_ratio: return sweep_or(f.glide, no_glide, number(f.glide.value, 1));
        case Cell::glide_speed: return sweep_or(f.glide, no_glide, format("%d", f.glide.speed_text));
        case Cell::sink_rate: return sweep_or(f.sink, no_glide, number(per_second(f.sink.value, t), 2));
        case Cell::sink_speed: return sweep_or(f.sink, no_glide, format("%d", f.sink.speed_text));
        case Cell::roll_seconds:
            return f.roll.banks ? number(seconds(f.roll.steps, t), 2) : "does not bank to 90 degrees";
        case Cell::turn_bank: return turn_or(f, format("%d", f.turn.bank));
        case Cell::turn_radius: return turn_or(f, number(f.turn.radius, 1));
        case Cell::turn_seconds: return turn_or(f, number(seconds(f.turn.steps, t), 2));
        case Cell::turn_speed: return turn_or(f, number(f.turn.speed * speed_text_units, 1));
        case Cell::touchdown: return touchdown_cell(f);
        case Cell::touchdown_sink:
            // When the ground was not reached, touchdown_cell supplies the reason, so both
            // touchdown rows say the same.
            return f.touchdown.reached ? number(per_second(f.touchdown.sink, t), 2) : touchdown_cell(f);
        // Uses none of the aircraft's figures, so the columns share one limit.
        case Cell::crash_limit: return number(per_second(-crash_sink_rate, t), 2);
        case Cell::wind_speed: return number(f.wind.wind * speed_text_units, 1);
        case Cell::wind_take_off_seconds: return wind_take_off_or(f, number(seconds(f.wind.take_off.steps, t), 2));
        case Cell::wind_take_off_distance: return wind_take_off_or(f, number(f.wind.take_off.distance, 1));
        case Cell::wind_glide_ground:
            // This flight is made at the best glide speed, so without one there was no speed to
            // hold; that is kept apart from a glide that failed in the wind.
            if (!f.glide.found) {
                return no_glide;
            }
            return f.wind.glides ? number(f.wind.glide_ground * speed_text_units, 1) : "does not hold its glide";
        case Cell::wind_level_ground:
            return f.wind.holds_level ? number(f.wind.level_ground * speed_text_units, 1) : "does not hold level flight";
        // With a wind of 0.2 and 0.7 left over the ground, the cell shows 90.0.
        case Cell::strongest_head_wind:
            // Flying level into a steady wind, the model keeps its airspeed, so its speed over the
            // ground falls by as much as the wind grows: it stands still in the sum of the two.
            return f.wind.holds_level ? number((f.wind.wind + f.wind.level_ground) * speed_text_units, 1)
                                      : "does not hold level flight";
    }
    return "";
}

// Ties a printed label to the value that fills it. The unit is empty where the cells hold words.
struct Row {
    const char* figure;
    const char* unit;
    Cell cell;
};

// Rows print in this order, and labels may repeat where the unit tells them apart.
const Row rows[] = {
    {"take-off run (full throttle and full up elevator)", "steps", Cell::take_off_steps},
    {"take-off run", "s", Cell::take_off_seconds},
    {"take-off run", "world units", Cell::take_off_distance},
    {"top speed in level flight at full throttle", "speed text", Cell::top_speed},
    {"slowest speed that holds level flight", "speed text", Cell::slowest_speed},
    {"best climb rate at full throttle", "alt/s", Cell::climb_rate},
    {"best climb at", "speed text", Cell::climb_speed},
    {"best glide ratio with the throttle closed", "distance/height", Cell::glide_ratio},
    {"best glide at", "speed text", Cell::glide_speed},
    {"lowest sink rate with the throttle closed", "alt/s", Cell::sink_rate},
    {"lowest sink at", "speed text", Cell::sink_speed},
    {"roll to 90 degrees of bank at full aileron from speed 30", "s", Cell::roll_seconds},
    {"tightest level turn at full throttle: bank", "degrees", Cell::turn_bank},
    {"tightest level turn: radius", "world units", Cell::turn_radius},
    {"tightest level turn: time for 360 degrees", "s", Cell::turn_seconds},
    {"tightest level turn: mean speed", "speed text", Cell::turn_speed},
    {"touchdown from the glide of lowest sink", "", Cell::touchdown},
    {"sink rate at that touchdown", "alt/s", Cell::touchdown_sink},
    {"a touchdown crashes above", "alt/s", Cell::crash_limit},
};

// The figures of a wind, after the others, in a report flown in air with a steady wind.
const Row wind_rows[] = {
    {"the wind turned to blow against the take-off run", "speed text", Cell::wind_speed},
    {"take-off run into the wind", "s", Cell::wind_take_off_seconds},
    {"take-off run into the wind", "world units", Cell::wind_take_off_distance},
    {"speed over the ground into the wind at the best glide speed", "speed text", Cell::wind_glide_ground},
    {"speed over the ground into the wind: level at full throttle", "speed text", Cell::wind_level_ground},
    {"strongest head wind it flies against: level at full throttle", "speed text", Cell::strongest_head_wind},
};

// A CSV field, quoted where it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    // A quote inside a quoted field is doubled, so a"b becomes "a""b".
    for (char c : text) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

}  // namespace

// Starting with 1000.0 keeps the sum in floating point: 2 moves in 40 ms give 50 steps a second.
// The period must not be zero.
double Timing::steps_per_second() const { return 1000.0 * moves / period_ms; }

// The columns keep the order they are given in. With no columns the table still has its figure and
// unit columns.
std::string report_table(const std::vector<ReportColumn>& columns, const Timing& timing, bool csv) {
    std::vector<std::vector<std::string>> table;
    table.push_back({"figure", "unit"});
    for (const ReportColumn& column : columns) {
        table.front().push_back(column.name);
    }
    // One aircraft flown in wind adds the wind rows for all columns, so every row keeps the same
    // number of cells.
    const bool windy = std::any_of(columns.begin(), columns.end(),
                                   [](const ReportColumn& column) { return column.figures.wind.flown; });
    // Taking a span lets the same code serve both row lists, whatever their lengths.
    const auto add_rows = [&](std::span<const Row> figures) {
        for (const Row& row : figures) {
            std::vector<std::string> cells{row.figure, row.unit};
            for (const ReportColumn& column : columns) {
                cells.push_back(cell(row.cell, column.figures, timing));
            }
            table.push_back(cells);
        }
    };
    add_rows(rows);
    if (windy) {
        add_rows(wind_rows);
    }

    // The header row sets the number of columns; the loop below relies on no row being longer.
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& cells : table) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], cells[i].size());
        }
    }
    std::string out;
    for (const auto& cells : table) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (csv) {
                line += (i == 0 ? "" : ",") + csv_field(cells[i]);
            } else if (i + 1 < cells.size()) {
                // Pads to the widest cell plus two spaces: a cell of 3 characters in a column 10
                // wide gets 9.
                line += cells[i] + std::string(widths[i] - cells[i].size() + 2, ' ');
            } else {
                // The last cell is not padded, so lines carry no trailing padding.
                line += cells[i];
            }
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace avilo::tool
