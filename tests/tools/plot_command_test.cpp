// avilo plot: an SVG that an XML reader takes whole, and PNGs of the asked size whose panels show
// the colours of their curves.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "plot/flight_samples.h"
#include "plot/plot_figure.h"
#include "recording/flight_replay.h"
#include "recording/recording_reader.h"
#include "run/headless_run.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"
#include "world/world.h"

namespace avilo::testing {
namespace {

using tool::PlotColour;
using tool::PlotRect;

constexpr std::uint32_t plot_period_ms = 30;  // as a plot without --period flies

class PlotCommandTest : public ::testing::Test {
protected:
    // The tests that fly a HeadlessRun in this process reset again themselves where a second
    // independent flight follows.
    void SetUp() override { reset_program_state(); }
};

// Two flights' samples, bit for bit.
::testing::AssertionResult same_samples(const tool::FlightSamples& first, const tool::FlightSamples& second) {
    // The counts come first, since the loop uses one index for both lists and would run past the
    // end of a shorter second one.
    if (first.samples.size() != second.samples.size()) {
        return ::testing::AssertionFailure() << first.samples.size() << " samples against " << second.samples.size();
    }
    for (std::size_t i = 0; i < first.samples.size(); ++i) {
        const tool::FlightSample& a = first.samples[i];
        const tool::FlightSample& b = second.samples[i];
        // Plain equality without a tolerance, because the same inputs must lead to the same
        // numbers. Negating the whole condition makes a NaN count as a difference, as it equals
        // nothing. The crashed flag is not part of the comparison.
        if (!(a.seconds == b.seconds && a.altitude == b.altitude && a.speed == b.speed && a.x == b.x && a.y == b.y &&
              a.elevator == b.elevator && a.aileron == b.aileron && a.throttle == b.throttle)) {
            // The index names the first sample that differs, which is where the two flights part.
            return ::testing::AssertionFailure() << "sample " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Pixels of exactly this colour inside the rectangle.
int pixels_of(const QImage& image, const PlotRect& r, PlotColour colour) {
    // qRgb sets the alpha byte to opaque; the mask in the loop drops that byte on both sides, so
    // only red, green and blue are compared.
    const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
    int count = 0;
    // Starts one pixel inside the left and top edges, so that a frame drawn there is passed over,
    // and stops at the image's edge if the rectangle reaches beyond it. A left of 50.5 gives 51 as
    // the first column.
    for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.top + r.height) && y < image.height(); ++y) {
        for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.left + r.width) && x < image.width(); ++x) {
            // Pixels blended at a smoothed edge have another colour and do not count, so a curve
            // must show its pure colour somewhere.
            count += (image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(PlotCommandTest, APngOfTheAskedSizeShowsEachCurveInItsPanel) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int width;
        int height;
        // Whether the options ask for a second flight, and so whether its colour must appear.
        bool compared;
    };
    // Between them the cases use the default size, a size as a separate argument and a size joined
    // with an equals sign.
    const Case cases[] = {
        {"trainer, default size", {"--input", "tests/tools/scripts/trainer_circuit.txt", "--ticks", "900"}, 800, 600,
         false},
        {"glider, wide", {"--plane", "data/glider.pla", "--input", "tests/tools/scripts/glider_circuit.txt", "--ticks",
                          "750", "--size", "1000x500"}, 1000, 500, false},
        {"racer against the trainer, small, three steps a tick",
         {"--plane", "data/racer.pla", "--compare", "data/trner486.pla", "--input",
          "tests/tools/scripts/racer_circuit.txt", "--ticks", "300", "--moves", "3", "--size=400x300"},
         400, 300, true},
    };
    const std::string path = unique_temporary_name("/tmp/avilo_plot_command_test", ".png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to one path. Without this, a run that wrote nothing could pass on the
        // image of the case before.
        std::remove(path.c_str());
        std::vector<std::string> arguments{"plot", "--out", path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_avilo(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const QImage image(QString::fromStdString(path), "PNG");
        // Stops here if the file is missing or is no PNG, as the pixel counts below need an image.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        // The panels' places come from the plot's own layout for the asked size, so the test holds
        // no coordinates that a change of layout would outdate.
        const tool::PlotLayout layout = tool::plot_layout(c.width, c.height);
        for (const PlotRect& panel : {layout.altitude, layout.speed, layout.track}) {
            EXPECT_GT(pixels_of(image, panel, tool::flight_colours[0]), 0);
            // Works both ways: the second flight's colour must show in each of these panels when a
            // plane is compared and must be absent when none is.
            EXPECT_EQ(pixels_of(image, panel, tool::flight_colours[1]) > 0, c.compared);
        }
        for (const PlotColour colour : {tool::throttle_colour, tool::elevator_colour, tool::aileron_colour}) {
            EXPECT_GT(pixels_of(image, layout.controls, colour), 0);
            // The controls' colours must stay out of the altitude panel, so a curve drawn in the
            // wrong panel is caught and not merely a missing one.
            EXPECT_EQ(pixels_of(image, layout.altitude, colour), 0);
        }
    }
    std::remove(path.c_str());
}

TEST_F(PlotCommandTest, AnSvgIsWholeXmlWithTheCurvesAndTheAxes) {
    const std::string path = unique_temporary_name("/tmp/avilo_plot_command_test", ".svg");
    std::remove(path.c_str());
    const ToolRun run = run_avilo({"plot", "--plane", "data/racer.pla", "--compare", "data/glider.pla", "--input",
                                   "tests/tools/scripts/racer_circuit.txt", "--ticks", "800", "--out", path,
                                   "--size", "640x480"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    QFile file(QString::fromStdString(path));
    // Reading on without an open file would only add failures that hide this one.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int elements = 0;
    bool sized = false;
    std::vector<std::string> strokes;
    std::string texts;
    // atEnd also turns true at a parse error, so malformed XML ends the loop instead of hanging
    // it. The check of hasError after the loop tells the two ends apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        ++elements;
        // Taken before any text is read, because readElementText moves the reader on to the
        // element's end tag.
        const auto attributes = xml.attributes();
        // Start tags alone are counted, so the first is the root element. If there is none, sized
        // stays false and the test fails on it.
        if (elements == 1) {
            EXPECT_EQ(xml.name().toString(), "svg");
            sized = attributes.value("viewBox").toString() == "0 0 640 480";
        }
        if (attributes.hasAttribute("stroke")) {
            strokes.push_back(attributes.value("stroke").toString().toStdString());
        }
        if (xml.name().toString() == "text") {
            // IncludeChildElements also gathers text from nested elements, which the default would
            // treat as an error. The newline keeps a search from matching across two labels.
            texts += xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString() + "\n";
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(sized);
    for (const PlotColour colour : {tool::flight_colours[0], tool::flight_colours[1], tool::throttle_colour}) {
        // QColor's name has the form #rrggbb in lower case, and the strokes are compared as text,
        // so the SVG must spell its colours that way.
        const std::string name = QColor(colour.red, colour.green, colour.blue).name().toStdString();
        EXPECT_NE(std::find(strokes.begin(), strokes.end(), name), strokes.end()) << name;
    }
    for (const char* text : {"time (s)", "altitude (as shown)", "speed (as shown)", "x (world units)",
                             "data/racer.pla", "data/glider.pla", "touchdown", "eye", "start", "far pole", "up elevator"}) {
        EXPECT_NE(texts.find(text), std::string::npos) << text;
    }
    std::remove(path.c_str());
}

// --compare flies its file under the script played again from its start, joystick and its set-up
// and all: the same file twice gives the same flight twice.
TEST_F(PlotCommandTest, TheSecondFlightHearsTheScriptFromItsStart) {
    struct Case {
        const char* name;
        const char* script;
        int ticks;
        // States whether the script is meant to crash, so that a script which no longer does so
        // cannot quietly weaken its case.
        bool crashes;
    };
    const Case cases[] = {
        {"joystick and keys", "tests/tools/golden/joystick_and_keys.txt", 40, false},
        {"crash and restart", "tests/tools/golden/crash_and_restart.txt", 140, true},
        // The second flight starts again with the controls the first started with.
        {"a set-up changed mid-flight", "tests/tools/scripts/set_up_mid_flight.txt", 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets once a test, but each case needs a fresh start of its own.
        reset_program_state();
        tool::FlightOptions arguments;
        arguments.input_file = source_path(c.script);
        arguments.ticks = c.ticks;
        tool::HeadlessRun run(arguments);
        // The set-up steps return a value only when they fail. They go in this order: input read,
        // flight set up, flight started, samples taken.
        ASSERT_FALSE(run.read_input().has_value());
        ASSERT_FALSE(run.set_up().has_value());
        run.start();
        const tool::FlightSamples first = tool::sample_flight(run, plot_period_ms, "");
        // The same run object is used again, so this tests the rewind itself and not a newly built
        // flight. The records are cleared between the rewind and the second start.
        ASSERT_FALSE(run.restart().has_value());
        reset_flight_records();
        run.start();
        const tool::FlightSamples second = tool::sample_flight(run, plot_period_ms, "");
        // One sample for the start and one for each tick: 40 ticks give 41. This also rules out
        // two empty flights that would compare as equal.
        ASSERT_EQ(first.samples.size(), static_cast<std::size_t>(c.ticks) + 1);
        EXPECT_TRUE(same_samples(first, second));
        const bool crashed = std::any_of(first.events.begin(), first.events.end(), [](const tool::FlightEvent& e) {
            return e.kind == tool::FlightEventKind::crash;
        });
        EXPECT_EQ(crashed, c.crashes);
        // Only the number of events is compared; what the flights did in between is covered sample
        // by sample above.
        EXPECT_EQ(second.events.size(), first.events.size());
    }
}

// A recording is plotted as it flew, sample for sample the flight of its script; --compare flies
// the other plane through the recording's inputs.
TEST_F(PlotCommandTest, ARecordingIsPlottedAsItFlewAndComparedUnderItsInputs) {
    TemporaryFiles files;
    const std::string script = source_path("tests/tools/scripts/trainer_circuit.txt");
    // Written empty to get a path of its own, which the recording then fills.
    const std::string path = files.write("");
    const ToolRun made = run_avilo({"fly", "--ticks", "900", "--input", script, "--record", path});
    ASSERT_EQ(made.exit_status, 0) << made.err;

    tool::FlightOptions arguments;
    arguments.input_file = script;
    arguments.ticks = 900;
    // Declared outside the block so that the samples outlive the run. That run is gone before the
    // program state is reset for the replay.
    std::optional<tool::FlightSamples> scripted;
    {
        tool::HeadlessRun run(arguments);
        ASSERT_FALSE(run.read_input().has_value());
        ASSERT_FALSE(run.set_up().has_value());
        run.start();
        scripted = tool::sample_flight(run, plot_period_ms, "");
    }
    reset_program_state();
    Recording recording;
    ASSERT_FALSE(parse_recording(read_file(path), recording).has_value());
    tool::HeadlessRun replay(recording, path);
    ASSERT_FALSE(replay.set_up().has_value());
    replay.start();
    const tool::FlightSamples replayed =
        tool::sample_flight(replay, static_cast<std::uint32_t>(recording.header.settings.frame_period_ms), "");
    // Ends the replay before it is asked whether it differed from the recording.
    replay.finish();
    EXPECT_FALSE(replay.first_difference().has_value());
    EXPECT_TRUE(same_samples(*scripted, replayed));
    EXPECT_EQ(replayed.events.size(), scripted->events.size());

    const std::string svg = files.write("");
    // The suffix is added to the temporary name, so the SVG is a second file beside it and is
    // removed by hand at the end.
    const ToolRun compared = run_avilo({"plot", "--input", path, "--compare", "data/glider.pla", "--out", svg + ".svg"});
    EXPECT_EQ(compared.exit_status, 0) << compared.err;
    const std::string text = read_file(svg + ".svg");
    // The recording was made without --plane, so its flight goes by the built-in trainer's name,
    // while the compared flight goes by its file.
    EXPECT_NE(text.find("built-in trainer"), std::string::npos);
    EXPECT_NE(text.find("data/glider.pla"), std::string::npos);
    std::remove((svg + ".svg").c_str());
}

TEST_F(PlotCommandTest, AnUnwritablePathEndsWithStatusOne) {
    const std::string path = "/tmp/avilo_no_such_folder/plot.svg";
    const ToolRun run = run_avilo({"plot", "--ticks", "2", "--out", path});
    EXPECT_EQ(run.exit_status, 1);
    // Qt and the sanitizers may write lines of their own; the tool's message is one whole line.
    const std::string line = "avilo: cannot write '" + path + "': No such file or directory\n";
    const std::size_t at = run.err.find(line);
    // An assertion, since the next line uses the position as an index.
    ASSERT_NE(at, std::string::npos) << run.err;
    // The message must start the output or follow a newline. Testing for 0 first keeps at - 1 from
    // wrapping round.
    EXPECT_TRUE(at == 0 || run.err[at - 1] == '\n');
}

}  // namespace
}  // namespace avilo::testing
