#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/flight_samples.h"

namespace avilo::tool {

// The plot of avilo plot as plain drawing items in pixels, x to the right and y downwards, laid
// out here and drawn by plot_drawing in PNG or SVG. Items are drawn kind by kind, in this order:
// boxes, paths, marks, labels; within a kind in the order given.

struct PlotColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

struct PlotPoint {
    double x;
    double y;
};

struct PlotRect {
    double left;
    double top;
    double width;
    double height;
};

struct PlotBox {
    PlotRect rect;
    PlotColour fill;
    bool outlined;  // with a thin dark frame
};

enum class PlotDash { solid, dashed };

struct PlotPath {
    std::vector<PlotPoint> points;
    PlotColour colour;
    double width;
    PlotDash dash;
    PlotRect clip;  // nothing of it is drawn outside
};

// A ring is a circle's outline; an arrow is a head pointing along its direction.
enum class PlotShape { square, circle, triangle, cross, diamond, ring, arrow };

struct PlotMark {
    PlotPoint at;
    PlotShape shape;
    double size;  // across, in pixels
    PlotColour colour;
    PlotPoint direction{1.0, 0.0};  // an arrow's, a unit vector in pixels
};

enum class PlotAnchor { left, centre, right };

struct PlotLabel {
    PlotPoint at;  // the anchor's point at the text's middle height
    std::string text;
    PlotAnchor anchor;
    bool upright;  // turned a quarter left, reading upwards
    double size;   // pixel height of the font
    PlotColour colour;
};

struct PlotFigure {
    int width;
    int height;
    std::vector<PlotBox> boxes;
    std::vector<PlotPath> paths;
    std::vector<PlotMark> marks;
    std::vector<PlotLabel> labels;
};

// Where the data go: the inside of the axes of each panel.
struct PlotLayout {
    PlotRect altitude;
    PlotRect speed;
    PlotRect controls;
    PlotRect track;
};

PlotLayout plot_layout(int width, int height);

// The room a mark and a label take, the label's from a width estimated from its characters; the
// layout keeps labels off the marks by these boxes.
PlotRect mark_box(const PlotMark& mark);
PlotRect label_box(const PlotLabel& label);
bool overlap(const PlotRect& a, const PlotRect& b);

inline constexpr PlotColour flight_colours[] = {{31, 119, 180}, {255, 127, 14}};  // first and --compare flight
inline constexpr PlotColour throttle_colour{44, 160, 44};
inline constexpr PlotColour elevator_colour{148, 103, 189};
inline constexpr PlotColour aileron_colour{140, 86, 75};

// The altitude and speed against time, the controls against time (up elevator and aileron to the
// left upwards) and the ground track seen from above with its start and arrowheads along it in
// the direction of travel, the runway markers, the far poles, the eye and every lift-off,
// touchdown and crash; one or two flights. A flight's controls' lines end at each crash and begin
// again at the next start.
PlotFigure plot_figure(const std::vector<FlightSamples>& flights, int width, int height);

}  // namespace avilo::tool
