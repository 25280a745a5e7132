// The figure of avilo plot as its drawing items: the ground track's start and its arrowheads, the
// labels clear of the marks, the legend's marks as drawn, the controls' lines cut at a crash and
// the axes named in the pilot's words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plot/flight_samples.h"
#include "plot/plot_figure.h"
#include "run/headless_run.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"
#include "world/world.h"

namespace avilo::testing {
namespace {

using tool::FlightSample;
using tool::FlightSamples;
using tool::PlotFigure;
using tool::PlotLabel;
using tool::PlotMark;
using tool::PlotPath;
using tool::PlotPoint;
using tool::PlotRect;
using tool::PlotShape;

// The size for the tests that do not vary it. NoLabelCoversAMark gives each case a size of its
// own.
constexpr int width = 800;
constexpr int height = 600;

bool within(const PlotRect& r, PlotPoint p) {
    // The edges belong to the rectangle, so a mark sitting right on a panel's border still counts
    // as inside.
    return p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height;
}

bool same_colour(tool::PlotColour a, tool::PlotColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A flight of the built-in trainer or a sample plane under a script, sampled as avilo plot does.
FlightSamples scripted_flight(const char* plane, const char* script, std::uint32_t ticks, std::uint32_t moves = 1) {
    // Each call starts from fresh program state, so a test can fly several planes in a row without
    // one flight affecting the next. A null plane means the built-in trainer.
    reset_program_state();
    tool::FlightOptions options;
    if (plane != nullptr) {
        options.plane_file = source_path(plane);
        options.has_plane_file = true;
    }
    options.input_file = source_path(script);
    options.ticks = ticks;
    options.moves = moves;
    // Marked as given only when it differs from 1, so the default call looks like a command line
    // without the option.
    options.moves_given = moves != 1;
    tool::HeadlessRun run(options);
    // Expectations rather than assertions, as googletest's ASSERT macros return without a value
    // and this function has to return samples.
    EXPECT_FALSE(run.read_input().has_value());
    EXPECT_FALSE(run.set_up().has_value());
    run.start();
    return tool::sample_flight(run, 30, plane != nullptr ? plane : "built-in trainer");
}

// A flight along given points of the ground, a second apart, in the air and never crashed.
FlightSamples flight_along(const std::vector<PlotPoint>& points) {
    FlightSamples flight{"drawn", {}, {}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The elevator is the -0.5 here, which the test of the axes relies on. The last field says
        // the flight has not crashed, and the list of events stays empty.
        flight.samples.push_back({static_cast<double>(i), 50.0, 20.0, 0.5, -0.5, 0.0, points[i].x, points[i].y, false});
    }
    return flight;
}

// Marks carry no panel of their own, so they are told apart by place: the legend has marks of the
// same shapes, and these fall outside the track's rectangle.
std::vector<PlotMark> track_marks(const PlotFigure& figure, PlotShape shape) {
    const PlotRect track = tool::plot_layout(figure.width, figure.height).track;
    std::vector<PlotMark> marks;
    for (const PlotMark& m : figure.marks) {
        if (m.shape == shape && within(track, m.at)) {
            marks.push_back(m);
        }
    }
    return marks;
}

const PlotLabel* find_label(const PlotFigure& figure, const std::string& text) {
    // Returns the first label with exactly this text, or null if there is none. The pointer leads
    // into the figure, which must outlive it and keep its labels unchanged.
    const auto it = std::find_if(figure.labels.begin(), figure.labels.end(),
                                 [&](const PlotLabel& l) { return l.text == text; });
    return it == figure.labels.end() ? nullptr : &*it;
}

// The time axis of the controls' panel as its tick labels read: the x in pixels of a time.
double time_x(const PlotFigure& figure, double seconds) {
    const PlotRect controls = tool::plot_layout(figure.width, figure.height).controls;
    std::vector<const PlotLabel*> ticks;
    for (const PlotLabel& l : figure.labels) {
        // A tick label is a level text less than 20 pixels below the panel, made of digits, point
        // and minus only. That leaves out the axis title, which has letters.
        if (!l.upright && l.at.y > controls.top + controls.height && l.at.y < controls.top + controls.height + 20.0 &&
            l.text.find_first_not_of("0123456789.-") == std::string::npos) {
            ticks.push_back(&l);
        }
    }
    EXPECT_GE(ticks.size(), 2u);
    // Two ticks are needed to fix the scale. The expectation above has already recorded the
    // failure, and returning 0 avoids reading ticks that are not there.
    if (ticks.size() < 2) {
        return 0.0;
    }
    const double t0 = std::atof(ticks[0]->text.c_str());
    const double t1 = std::atof(ticks[1]->text.c_str());
    // A straight line through the first two ticks: with 0 at x 60 and 5 at x 160, a time of 2.5
    // gives 110. Taking the scale from the labels checks the curves against what a reader of the
    // plot sees.
    return ticks[0]->at.x + (seconds - t0) / (t1 - t0) * (ticks[1]->at.x - ticks[0]->at.x);
}

TEST(PlotFigureTest, TheTrackStartsAtARingAndItsArrowsPointTheWayItWent) {
    constexpr double pi = 3.14159265358979323846;
    std::vector<PlotPoint> east;
    std::vector<PlotPoint> anticlockwise;
    // 121 points each: the straight track runs from -60 to 60 in steps of 1, and the circle of
    // radius 60 turns 3 degrees a step and closes at its starting point.
    for (int i = 0; i <= 120; ++i) {
        east.push_back({-60.0 + i, 0.0});
        anticlockwise.push_back({60.0 * std::cos(i * pi / 60.0), 60.0 * std::sin(i * pi / 60.0)});
    }
    // The same points in reverse, so the tracks look alike and only the order of travel differs.
    std::vector<PlotPoint> west(east.rbegin(), east.rend());
    std::vector<PlotPoint> clockwise(anticlockwise.rbegin(), anticlockwise.rend());
    struct Case {
        const char* name;
        std::vector<PlotPoint> points;
        double along_x;  // the arrows' direction on a straight track, else 0
        int turn;        // on a circle round the eye: -1 anticlockwise seen from above, +1 clockwise
    };
    const Case cases[] = {
        {"east", east, 1.0, 0},
        {"west", west, -1.0, 0},
        {"anticlockwise", anticlockwise, 0.0, -1},
        {"clockwise", clockwise, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotFigure figure = tool::plot_figure({flight_along(c.points)}, width, height);
        const std::vector<PlotMark> starts = track_marks(figure, PlotShape::ring);
        const std::vector<PlotMark> arrows = track_marks(figure, PlotShape::arrow);
        const std::vector<PlotMark> circles = track_marks(figure, PlotShape::circle);
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(circles.size(), 1u);  // the eye, at the world's middle
        ASSERT_GE(arrows.size(), 3u);
        const PlotPoint eye = circles[0].at;
        // In pixels, from the eye to the start. A start drawn on top of the eye would say nothing
        // about direction, hence the least distance of 10.
        const double radius = std::hypot(starts[0].at.x - eye.x, starts[0].at.y - eye.y);
        EXPECT_GT(radius, 10.0);
        for (const PlotMark& a : arrows) {
            // Directions are unit vectors, which the checks of the components and of the cross
            // product below depend on.
            EXPECT_NEAR(std::hypot(a.direction.x, a.direction.y), 1.0, 1e-9);
            EXPECT_TRUE(same_colour(a.colour, tool::flight_colours[0]));
            if (c.turn == 0) {
                // Equality without a tolerance: on a level track the direction must be exactly 1
                // or -1 across and 0 down.
                EXPECT_EQ(a.direction.x, c.along_x);
                EXPECT_EQ(a.direction.y, 0.0);
                EXPECT_NEAR(a.at.y, eye.y, 1e-9);
                // The first arrow lies beyond the start in the direction of travel.
                EXPECT_GT((a.at.x - starts[0].at.x) * c.along_x, 0.0);
            } else {
                const double rx = a.at.x - eye.x;
                const double ry = a.at.y - eye.y;
                // The cross product of the line from the eye with the direction, divided by that
                // line's length: 1 or -1 for an arrow along the circle, 0 for one pointing at the
                // eye. Pixels count downwards, so an anticlockwise flight right of the eye moves
                // by (0, -1) and gives -1.
                const double cross = (rx * a.direction.y - ry * a.direction.x) / std::hypot(rx, ry);
                // The tolerance allows for a circle drawn as short straight pieces, whose
                // directions need not be exact tangents.
                EXPECT_NEAR(cross, c.turn, 0.01);
            }
        }
        if (c.turn == 0) {
            // The start is the end the flight came from.
            EXPECT_NEAR(starts[0].at.x - eye.x, -c.along_x * radius, 1e-9);
        }
    }
}

TEST(PlotFigureTest, NoLabelCoversAMark) {
    struct Case {
        const char* name;
        std::vector<FlightSamples> flights;
        int width;
        int height;
    };
    // The flights are flown while the table is built. Between them they give a wide figure, a
    // small one with two flights, and one with the marks of a crash.
    const Case cases[] = {
        {"trainer", {scripted_flight(nullptr, "tests/tools/scripts/trainer_circuit.txt", 900)}, 800, 600},
        {"glider, wide", {scripted_flight("data/glider.pla", "tests/tools/scripts/glider_circuit.txt", 750)}, 1000,
         500},
        {"racer against the trainer, small",
         {scripted_flight("data/racer.pla", "tests/tools/scripts/racer_circuit.txt", 800),
          scripted_flight(nullptr, "tests/tools/scripts/racer_circuit.txt", 800)},
         400, 300},
        {"crash and restart", {scripted_flight(nullptr, "tests/tools/golden/crash_and_restart.txt", 140)}, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotFigure figure = tool::plot_figure(c.flights, c.width, c.height);
        // Makes sure that there are labels at all, as the loops below would pass on a figure
        // without any.
        ASSERT_NE(find_label(figure, "eye"), nullptr);
        for (const PlotLabel& l : figure.labels) {
            for (const PlotMark& m : figure.marks) {
                // Every label is held against every mark of the whole figure, the legend included,
                // using the plot's own boxes for both.
                EXPECT_FALSE(tool::overlap(tool::label_box(l), tool::mark_box(m)))
                    << "'" << l.text << "' at " << l.at.x << "," << l.at.y << " covers a mark at " << m.at.x << ","
                    << m.at.y;
            }
        }
    }
}

// Each mark of the legend is the one the ground track shows for the first flight: shape, size and
// colour.
TEST(PlotFigureTest, TheLegendShowsTheMarksAsTheTrackDrawsThem) {
    // The circuit flies first and supplies all marks but the crash. That one needs the second
    // figure, where the crashing flight comes first, because the legend is compared with the first
    // flight's marks.
    const PlotFigure circuit = tool::plot_figure(
        {scripted_flight(nullptr, "tests/tools/scripts/trainer_circuit.txt", 900),
         scripted_flight(nullptr, "tests/tools/golden/crash_and_restart.txt", 140)},
        width, height);
    const PlotFigure crashed =
        tool::plot_figure({scripted_flight(nullptr, "tests/tools/golden/crash_and_restart.txt", 140)}, width, height);
    // The legend lies above the altitude panel, so its rows have a smaller y than the panel's top.
    const double legend_bottom = tool::plot_layout(width, height).altitude.top;
    struct Case {
        const char* text;
        PlotShape shape;
        // A reference, so both figures must be built before the table and live as long as it does.
        const PlotFigure& figure;  // one whose first flight has the mark
    };
    const Case cases[] = {
        {"start", PlotShape::ring, circuit},        {"runway marker", PlotShape::square, circuit},
        {"far pole", PlotShape::diamond, circuit},  {"lift-off", PlotShape::triangle, circuit},
        {"touchdown", PlotShape::circle, circuit}, {"crash", PlotShape::cross, crashed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PlotFigure& figure = c.figure;
        const PlotLabel* label = find_label(figure, c.text);
        ASSERT_NE(label, nullptr);
        // Makes sure that the label found is the legend's, not one of the same text beside a mark
        // in a panel.
        ASSERT_LT(label->at.y, legend_bottom);
        // The legend's mark is the nearest one before its text on its row.
        const PlotMark* legend = nullptr;
        for (const PlotMark& m : figure.marks) {
            // A mark and its text share exactly the same y, which is how a row is recognised. Of
            // the marks to the left, the one with the largest x wins, so an entry further along
            // the row is not taken by mistake.
            if (m.at.y == label->at.y && m.at.x < label->at.x && (legend == nullptr || m.at.x > legend->at.x)) {
                legend = &m;
            }
        }
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(legend->shape, c.shape);
        // The track's rectangle leaves the legend out, so the legend's mark is not compared with
        // itself. One match is enough, since the track may show the shape several times or in the
        // second flight's colour.
        const std::vector<PlotMark> drawn = track_marks(figure, c.shape);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const PlotMark& m) {
            return m.size == legend->size && same_colour(m.colour, legend->colour);
        }));
    }
}

// A compared flight that crashes and starts again: its controls' lines end at the crash's step and
// begin again at the new start; the first flight's, which does not crash, run on. A flight too
// long to keep every step still keeps those two.
TEST(PlotFigureTest, AComparedFlightsControlsEndAtItsCrash) {
    // At 1 move a tick the flight is short; at 203 it has 140 * 203 = 28420 steps, too many to
    // keep them all.
    for (const std::uint32_t moves : {1u, 203u}) {
        SCOPED_TRACE(moves);
        const FlightSamples first = scripted_flight(nullptr, "tests/tools/scripts/trainer_circuit.txt", 140);
        const FlightSamples compared = scripted_flight(nullptr, "tests/tools/golden/crash_and_restart.txt", 140, moves);
        if (moves > 1) {
            // Proves that steps were really left out, without which the long case would test no
            // more than the short one.
            ASSERT_LT(compared.samples.size(), std::size_t{140} * moves);
        }
        const auto crash = std::find_if(compared.samples.begin(), compared.samples.end(),
                                        [](const FlightSample& s) { return s.crashed; });
        ASSERT_NE(crash, compared.samples.end());
        // The search begins at the crash, as the samples before it are not crashed either and
        // would be found first.
        const auto restart =
            std::find_if(crash, compared.samples.end(), [](const FlightSample& s) { return !s.crashed; });
        ASSERT_NE(restart, compared.samples.end());
        // The event and the first crashed sample must have exactly the same time, so thinning out
        // the samples must not drop the step of the crash.
        ASSERT_TRUE(std::any_of(compared.events.begin(), compared.events.end(), [&](const tool::FlightEvent& e) {
            return e.kind == tool::FlightEventKind::crash && e.seconds == crash->seconds;
        }));

        const PlotFigure figure = tool::plot_figure({first, compared}, width, height);
        const PlotRect controls = tool::plot_layout(width, height).controls;
        const double crash_x = time_x(figure, crash->seconds);
        const double restart_x = time_x(figure, restart->seconds);
        const double end_x = time_x(figure, compared.samples.back().seconds);
        // Solid lines belong to the first flight and dashed ones to the compared flight; the three
        // colours are the same for both.
        for (const tool::PlotDash dash : {tool::PlotDash::solid, tool::PlotDash::dashed}) {
            for (const tool::PlotColour colour : {tool::throttle_colour, tool::elevator_colour, tool::aileron_colour}) {
                SCOPED_TRACE(dash == tool::PlotDash::dashed ? "compared" : "first");
                std::vector<const PlotPath*> lines;
                for (const PlotPath& p : figure.paths) {
                    // Paths carry no name, so a curve is found by dash, colour and the panel it is
                    // clipped to. The legend's lines may share the first two, but not the clip.
                    if (p.dash == dash && same_colour(p.colour, colour) && p.clip.top == controls.top) {
                        lines.push_back(&p);
                    }
                }
                // The flight without a crash has one unbroken line for each control. Both flights
                // last 140 ticks, so it ends at the same x as the compared one.
                if (dash == tool::PlotDash::solid) {
                    ASSERT_EQ(lines.size(), 1u);
                    EXPECT_NEAR(lines[0]->points.back().x, end_x, 1e-6);
                    continue;
                }
                // Exactly two pieces: the first stops at the crash and the second starts at the
                // restart, so no stroke joins them across the wreck.
                ASSERT_EQ(lines.size(), 2u);
                EXPECT_NEAR(lines[0]->points.back().x, crash_x, 1e-6);
                EXPECT_NEAR(lines[1]->points.front().x, restart_x, 1e-6);
                EXPECT_NEAR(lines[1]->points.back().x, end_x, 1e-6);
            }
        }
    }
}

TEST(PlotFigureTest, TheAxesAreNamedInThePilotsWordsAndUpElevatorReadsUpwards) {
    const PlotFigure figure = tool::plot_figure({flight_along({{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}})}, width, height);
    std::vector<std::string> titles;
    for (const PlotLabel& l : figure.labels) {
        // Upright labels are the titles of the vertical axes. They are compared as a list, so
        // their order counts and a further upright label would fail the test.
        if (l.upright) {
            titles.push_back(l.text);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"altitude (as shown)", "speed (as shown)", "controls",
                                                "y (world units), seen from above"}));
    for (const char* text : {"time (s)", "x (world units)", "up elevator", "aileron to the left", "far pole"}) {
        EXPECT_NE(find_label(figure, text), nullptr) << text;
    }
    // The samples hold an elevator of -0.5, half up elevator, which the panel draws above its 0.
    const PlotRect controls = tool::plot_layout(width, height).controls;
    const PlotLabel* zero = nullptr;
    for (const PlotLabel& l : figure.labels) {
        // Other panels may have a 0.0 of their own, so the label must lie between the top and
        // bottom of the controls' panel.
        if (l.text == "0.0" && l.at.y > controls.top && l.at.y < controls.top + controls.height) {
            zero = &l;
        }
    }
    ASSERT_NE(zero, nullptr);
    const auto elevator = std::find_if(figure.paths.begin(), figure.paths.end(), [](const PlotPath& p) {
        // The flight has three samples, so its elevator curve has three points; the count tells it
        // from other paths of that colour, such as a two-point line in a legend.
        return same_colour(p.colour, tool::elevator_colour) && p.points.size() == 3;
    });
    ASSERT_NE(elevator, figure.paths.end());
    // The height covers 2 units, so half a unit is a quarter of it: 30 pixels in a panel 120 high.
    const double half = controls.height / 4;  // the panel runs from -1 to 1
    for (const PlotPoint& p : elevator->points) {
        // Pixels count downwards, so above the zero line means a smaller y. The sign is turned on
        // the way: -0.5 in the sample is drawn at +0.5 on the axis.
        EXPECT_NEAR(p.y, zero->at.y - half, 1e-6);
    }
}

}  // namespace
}  // namespace avilo::testing
