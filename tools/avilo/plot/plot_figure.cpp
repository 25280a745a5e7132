/*
 * Turns recorded flights into boxes, paths, marks and labels in pixel coordinates, without drawing
 * anything. plot_figure first gathers the ranges of all values, turns them into scales, and joins
 * each scale pair with a rectangle from plot_layout to form a panel that maps data to pixels. A
 * Builder then collects the items in one figure. The order of calls matters: axes go in before the
 * curves that lie over their grid, marks before the label that must avoid them, and take comes
 * last because it moves the figure out.
 */
#include "plot/plot_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aircraft/airfield_markers.h"

namespace avilo::tool {
namespace {

constexpr PlotColour white{255, 255, 255};
constexpr PlotColour black{0, 0, 0};
constexpr PlotColour grid_colour{225, 225, 225};
constexpr PlotColour marker_colour{128, 128, 128};

constexpr double left_share = 0.58;    // of the width, for the three panels against time
constexpr double largest_value = 1e12; // larger values, and those that are no number, are left out
constexpr double thinning = 0.5;       // pixels: a point this close to the last one drawn is left out
constexpr int wanted_ticks = 5;
constexpr double text_width_per_size = 0.55;  // a character's estimated advance, in font heights
constexpr int most_arrows = 40;               // along one flight's track
constexpr int most_ticks = 20;

// NaN and both infinities fail, while the limit itself still passes.
bool plottable(double v) { return std::isfinite(v) && std::fabs(v) <= largest_value; }

// An estimate, since no font is at hand here: ten characters at size 10 count as 55 pixels. Bytes
// are counted, so a UTF-8 character of several bytes counts more than once.
double text_width(const std::string& text, double size) {
    return text_width_per_size * size * static_cast<double>(text.size());
}

// One axis: its range in data units and where its ticks go.
struct Scale {
    double low = 0.0;
    double high = 1.0;
    std::vector<double> ticks;
    int decimals = 0;
};

// Rounds a fifth of the range to 1, 2, 5 or 10 times a power of ten. A range of 120 gives raw 24,
// magnitude 10 and norm 2.4, so the step is 20; a range of 37 gives norm 7.4 and a step of 10. The
// range must be above zero, because its logarithm is taken.
double nice_step(double range) {
    const double raw = range / wanted_ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    return (norm < 1.5 ? 1.0 : norm < 3.0 ? 2.0 : norm < 7.0 ? 5.0 : 10.0) * magnitude;
}

// Ticks every nice step within [low, high]; with widen, the range first grows to whole steps.
Scale make_scale(double low, double high, bool widen) {
    // A Range that took no value still holds its infinities and ends up here, as the scale 0 to 1.
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    // A single value gets room on both sides, so that high - low is never zero for the step: 50
    // becomes 45 to 55, and 0 becomes -1 to 1.
    if (!(high > low)) {
        const double half = std::max(1.0, std::fabs(low) * 0.1);
        low -= half;
        high += half;
    }
    Scale s;
    const double step = nice_step(high - low);
    // With widen, 3 to 118 has a step of 20 and grows to 0 to 120, so that both ends carry a tick.
    s.low = widen ? std::floor(low / step) * step : low;
    s.high = widen ? std::ceil(high / step) * step : high;
    // Counted, not summed, so that a step too small to move a large value still ends.
    const double first = std::ceil(s.low / step) * step;
    for (int k = 0; k <= most_ticks; ++k) {
        const double t = first + k * step;
        // The small allowance keeps the last tick when rounding puts it a hair above the end.
        // Written with a negation, the test also stops on NaN.
        if (!(t <= s.high + step * 1e-9)) {
            break;
        }
        // A tick that rounding leaves just beside zero, or at negative zero, would otherwise be
        // printed as "-0".
        s.ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    }
    // As many decimals as the step needs: 0.2 gives 1, and 20 gives 0. The 1e-9 guards against a
    // logarithm that falls just short of a whole number, which would add a decimal.
    s.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return s;
}

// Starts inverted, so the first value taken sets both ends. Values that cannot be drawn are
// ignored and so cannot stretch an axis.
struct Range {
    double low = INFINITY;
    double high = -INFINITY;
    void take(double v) {
        if (plottable(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    bool empty() const { return !(high >= low); }
};

struct Panel {
    PlotRect r;
    Scale x;
    Scale y;
    // Pixel y grows downwards, so the vertical value is flipped: with top 100, height 200 and a
    // scale of 0 to 50, the value 50 lands at 100 and 0 at 300. The scales must have high above
    // low, which make_scale provides. Values outside the scale map outside the rectangle and are
    // left to the path's clip.
    PlotPoint at(double vx, double vy) const {
        return {r.left + (vx - x.low) / (x.high - x.low) * r.width,
                r.top + r.height - (vy - y.low) / (y.high - y.low) * r.height};
    }
};

std::string tick_text(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Collects the items of one figure. Within each kind, items are kept in the order they were added,
// and later ones are drawn over earlier ones. Lengths are given in multiples of the font size, so
// the whole plot grows and shrinks with its height.
class Builder {
public:
    // A height of 450 gives font size 10; above 720 it stays at 16 and below 360 at 8. plot_layout
    // works out the same size by the same formula, so the two must change together. The white box
    // over the whole area goes in first, as the background.
    Builder(int width, int height)
        : figure_{width, height, {}, {}, {}, {}}, font_(std::clamp(height / 45.0, 8.0, 16.0)) {
        figure_.boxes.push_back({{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)}, white, false});
    }

    double font() const { return font_; }

    void label(PlotPoint at, const std::string& text, PlotAnchor anchor, double size, PlotColour colour = black,
               bool upright = false) {
        figure_.labels.push_back({at, text, anchor, upright, size, colour});
    }

    // Call this before adding the panel's curves: the grid lines are paths like them and would
    // otherwise be drawn on top.
    void axes(const Panel& p, const char* x_title, const char* y_title) {
        figure_.boxes.push_back({p.r, white, true});
        const double bottom = p.r.top + p.r.height;
        for (double t : p.x.ticks) {
            // Only the x of the result is used, so any y on the scale would do.
            const double px = p.at(t, p.y.low).x;
            grid({{px, p.r.top}, {px, bottom}}, p.r);
            label({px, bottom + 0.8 * font_}, tick_text(t, p.x.decimals), PlotAnchor::centre, 0.85 * font_);
        }
        for (double t : p.y.ticks) {
            const double py = p.at(p.x.low, t).y;
            grid({{p.r.left, py}, {p.r.left + p.r.width, py}}, p.r);
            label({p.r.left - 0.4 * font_, py}, tick_text(t, p.y.decimals), PlotAnchor::right, 0.85 * font_);
        }
        label({p.r.left + p.r.width / 2, bottom + 2.0 * font_}, x_title, PlotAnchor::centre, font_);
        // An upright title longer than its panel is high is set smaller, so that it keeps off the legend.
        const double title_size = std::min(font_, p.r.height / (text_width_per_size * std::strlen(y_title)));
        label({p.r.left - 4.4 * font_, p.r.top + p.r.height / 2}, y_title, PlotAnchor::centre, title_size, black,
              true);
    }

    // A curve through the samples, broken where a value cannot be drawn and thinned to the pixels.
    // With until_crash, the curve ends at the step of each crash and begins again at the next
    // start.
    template <typename X, typename Y>
    void curve(const Panel& p, const std::vector<FlightSample>& samples, X x_of, Y y_of, PlotColour colour,
               PlotDash dash, bool until_crash = false) {
        PlotPath path{{}, colour, std::max(1.0, font_ / 6.5), dash, p.r};
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const bool crash = until_crash && samples[i].crashed;
            // The first crashed sample of a run is still drawn, as the end of the curve; the rest
            // of the run is skipped.
            const bool crash_step = crash && (i == 0 || !samples[i - 1].crashed);
            if (crash && !crash_step) {
                flush(path);
                continue;
            }
            const double vx = x_of(samples[i]);
            const double vy = y_of(samples[i]);
            if (!plottable(vx) || !plottable(vy)) {
                flush(path);
                continue;
            }
            const PlotPoint point = p.at(vx, vy);
            // The final sample and the crash step are exempt from thinning, so the curve reaches
            // its true end even when that is less than half a pixel away.
            const bool last = i + 1 == samples.size() || crash_step;
            // Measured from the last point kept, not from the previous sample, so slow movement
            // adds up: at 0.2 pixels a sample, every third one is drawn.
            if (!path.points.empty() && !last && std::fabs(point.x - path.points.back().x) < thinning &&
                std::fabs(point.y - path.points.back().y) < thinning) {
                continue;
            }
            path.points.push_back(point);
            if (crash_step) {
                flush(path);
            }
        }
        flush(path);
    }

    // Arrowheads along the track in the direction of travel, evenly spaced along its length in
    // pixels; none on the jump of a new start after a crash.
    void arrows(const Panel& p, const std::vector<FlightSample>& samples, PlotColour colour) {
        // The track is walked twice, first to measure it and then to place the heads, because the
        // spacing depends on the total length.
        double length = 0.0;
        walk_track(p, samples, [&](PlotPoint, PlotPoint, double d) { length += d; });
        // With font size 10, heads are at least 50 pixels apart; a track of 4000 pixels gets one
        // every 100. The first head sits one full spacing from the start, so a shorter track has
        // none.
        const double spacing = std::max(5.0 * font_, length / most_arrows);
        double next = spacing;
        double travelled = 0.0;
        walk_track(p, samples, [&](PlotPoint a, PlotPoint b, double d) {
            // One long segment can hold several heads, and many short ones may pass before the
            // next. With 90 pixels travelled, a segment of 30 and the next head due at 100, t is
            // 1/3.
            while (travelled + d >= next) {
                const double t = (next - travelled) / d;
                // Dividing by d gives the direction length 1, which the drawing of the arrow
                // relies on. walk_track passes no segment of zero length.
                mark({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, PlotShape::arrow, colour, 0.8 * font_,
                     {(b.x - a.x) / d, (b.y - a.y) / d});
                next += spacing;
            }
            travelled += d;
        });
    }

    void mark(PlotPoint at, PlotShape shape, PlotColour colour, double size, PlotPoint direction = {1.0, 0.0}) {
        figure_.marks.push_back({at, shape, size, colour, direction});
    }

    // A label beside a mark: the first of the places around it, nearest first, whose box covers
    // no mark and stays inside the panel; the first place when none is free.
    void label_beside(const PlotRect& panel, PlotPoint at, double clearance, const std::string& text, double size) {
        std::vector<PlotLabel> places;
        // At each distance the order is right, left, above, below. The distance grows by half a
        // font height up to six font heights beyond the clearance.
        for (double d = clearance; d <= clearance + 6.0 * font_; d += 0.5 * font_) {
            places.push_back({{at.x + d, at.y}, text, PlotAnchor::left, false, size, black});
            places.push_back({{at.x - d, at.y}, text, PlotAnchor::right, false, size, black});
            places.push_back({{at.x, at.y - d - size / 2}, text, PlotAnchor::centre, false, size, black});
            places.push_back({{at.x, at.y + d + size / 2}, text, PlotAnchor::centre, false, size, black});
        }
        for (const PlotLabel& place : places) {
            const PlotRect box = label_box(place);
            const bool inside = box.left >= panel.left && box.top >= panel.top &&
                                box.left + box.width <= panel.left + panel.width &&
                                box.top + box.height <= panel.top + panel.height;
            // Only marks added so far are tested, so call this after the last mark.
            if (inside && std::none_of(figure_.marks.begin(), figure_.marks.end(),
                                       [&](const PlotMark& m) { return overlap(box, mark_box(m)); })) {
                figure_.labels.push_back(place);
                return;
            }
        }
        // The first round of the loop above runs for any clearance, so there is a first place to
        // fall back on: directly to the right.
        figure_.labels.push_back(places.front());
    }

    // A line of the legend: a sample of the path, then its text; returns the x after it.
    double legend_line(double x, double y, const std::string& text, PlotColour colour, PlotDash dash) {
        const double sample = 2.2 * font_;
        figure_.paths.push_back({{{x, y}, {x + sample, y}}, colour, std::max(1.0, font_ / 6.5), dash, whole()});
        return legend_text(x + sample, y, text);
    }

    // A mark of the legend, as the plot draws it, then its text; returns the x after it.
    double legend_mark(double x, double y, const std::string& text, PlotShape shape, PlotColour colour, double size) {
        // A small mark still takes one font height, which keeps the text off it, and a larger one
        // takes its own size.
        const double sample = std::max(1.0 * font_, size);
        mark({x + sample / 2, y}, shape, colour, size);
        return legend_text(x + sample, y, text);
    }

    // Moves the figure out, so the builder must not be used afterwards.
    PlotFigure take() { return std::move(figure_); }

private:
    // Calls step(from, to, length) for each segment of the track of some length in pixels.
    template <typename Step>
    static void walk_track(const Panel& p, const std::vector<FlightSample>& samples, Step step) {
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const FlightSample& a = samples[i - 1];
            const FlightSample& b = samples[i];
            // The segment from the last crashed sample to the first one of a new start is no flown
            // path and is left out; the segment leading into the crash is kept.
            if ((a.crashed && !b.crashed) || !plottable(a.x) || !plottable(a.y) || !plottable(b.x) ||
                !plottable(b.y)) {
                continue;
            }
            const PlotPoint from = p.at(a.x, a.y);
            const PlotPoint to = p.at(b.x, b.y);
            const double d = std::hypot(to.x - from.x, to.y - from.y);
            // Samples at the same pixel position give no direction and would make the callers
            // divide by zero.
            if (d > 0.0 && std::isfinite(d)) {
                step(from, to, d);
            }
        }
    }

    PlotRect whole() const { return {0.0, 0.0, static_cast<double>(figure_.width), static_cast<double>(figure_.height)}; }

    void grid(std::vector<PlotPoint> points, const PlotRect& clip) {
        figure_.paths.push_back({std::move(points), grid_colour, 1.0, PlotDash::solid, clip});
    }

    // The return value is where the next entry begins: at font size 10, "start" takes 4 pixels of
    // gap, 27.5 of estimated width and 12 of space, 43.5 in all.
    double legend_text(double x, double y, const std::string& text) {
        label({x + 0.4 * font_, y}, text, PlotAnchor::left, font_);
        return x + 0.4 * font_ + text_width(text, font_) + 1.2 * font_;
    }

    // Ends the current run of points. A run of one point makes no line and is dropped. Colour,
    // width and dash stay in the path for the next run, hence the copy.
    void flush(PlotPath& path) {
        if (path.points.size() >= 2) {
            figure_.paths.push_back(path);
        }
        path.points.clear();
    }

    PlotFigure figure_;
    double font_;
};

constexpr int legend_rows = 3;

// With font size 10 this is 62 pixels; plot_figure puts its rows at 13, 31 and 49, so a change to
// the row spacing there belongs here too.
double legend_height(double font) { return legend_rows * 1.8 * font + 0.8 * font; }

// The inside of the axes in a panel's rectangle, leaving room for the tick labels and titles.
PlotRect inside(double left, double top, double right, double bottom, double font) {
    const double l = left + 5.6 * font;
    const double t = top + 0.8 * font;
    return {l, t, std::max(1.0, right - 0.8 * font - l), std::max(1.0, bottom - 2.8 * font - t)};
}

// The track's ranges grown so that a world unit is as long across as it is up.
void equal_units(Range& x, Range& y, const PlotRect& r) {
    const double dx = std::max(x.high - x.low, 1.0);
    const double dy = std::max(y.high - y.low, 1.0);
    const double per_pixel = std::max(dx / r.width, dy / r.height) * 1.05;
    const double cx = (x.low + x.high) / 2;
    const double cy = (y.low + y.high) / 2;
    x = Range{cx - per_pixel * r.width / 2, cx + per_pixel * r.width / 2};
    y = Range{cy - per_pixel * r.height / 2, cy + per_pixel * r.height / 2};
}

const char* event_name(FlightEventKind kind) {
    switch (kind) {
        case FlightEventKind::lift_off: return "lift-off";
        case FlightEventKind::touchdown: return "touchdown";
        case FlightEventKind::crash: return "crash";
    }
    return "";
}

PlotShape event_shape(FlightEventKind kind) {
    switch (kind) {
        case FlightEventKind::lift_off: return PlotShape::triangle;
        case FlightEventKind::touchdown: return PlotShape::circle;
        case FlightEventKind::crash: return PlotShape::cross;
    }
    return PlotShape::circle;
}

// The sizes of the marks of the ground track, in font heights; the legend shows them as drawn.
constexpr double start_size = 1.4;
constexpr double runway_marker_size = 0.5;
constexpr double pole_size = 0.8;
constexpr double eye_size = 0.7;
constexpr double event_size = 0.9;

}  // namespace

// Must follow the pen widths in draw_mark. A circle of size 12 has a pen of 2 and reaches 7 pixels
// each way, so its box is 14 wide.
PlotRect mark_box(const PlotMark& mark) {
    // The outline's pen reaches half its width beyond the shape.
    const double pen = mark.shape == PlotShape::cross ? std::max(1.5, mark.size / 4) : std::max(1.0, mark.size / 6);
    const double half = mark.size / 2 + pen / 2;
    return {mark.at.x - half, mark.at.y - half, 2 * half, 2 * half};
}

// The width is the estimate of text_width, not a measured one.
PlotRect label_box(const PlotLabel& label) {
    const double width = text_width(label.text, label.size);
    const double shift =
        label.anchor == PlotAnchor::left ? 0.0 : label.anchor == PlotAnchor::centre ? -width / 2 : -width;
    if (label.upright) {
        // Upright text runs upwards from its start at at.y - shift, so the top of the box lies a
        // full text width above that.
        return {label.at.x - label.size / 2, label.at.y - shift - width, label.size, width};
    }
    return {label.at.x + shift, label.at.y - label.size / 2, width, label.size};
}

// Boxes that merely touch along an edge do not overlap.
bool overlap(const PlotRect& a, const PlotRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// At 1000 by 720 the font size is 16 and the legend takes 99.2 pixels. The three panels against
// time share the left 580 pixels, each about 207 high, and the track has the full height on the
// right.
PlotLayout plot_layout(int width, int height) {
    const double font = std::clamp(height / 45.0, 8.0, 16.0);
    const double top = legend_height(font);
    const double split = width * left_share;
    const double third = (height - top) / 3.0;
    return PlotLayout{inside(0.0, top, split, top + third, font), inside(0.0, top + third, split, top + 2 * third, font),
                      inside(0.0, top + 2 * third, split, height, font),
                      inside(split, top, width, height, font)};
}

PlotFigure plot_figure(const std::vector<FlightSamples>& flights, int width, int height) {
    Builder b(width, height);
    const double font = b.font();
    const PlotLayout layout = plot_layout(width, height);

    // These three begin at zero, so their axes show zero even when no sample comes near it.
    Range time{0.0, 0.0};
    Range altitude{0.0, 0.0};
    Range speed{0.0, 0.0};
    Range x;
    Range y;
    x.take(0.0);  // the eye
    y.take(0.0);
    // The markers count towards the ranges, so they are on the plot however short the flights are.
    for (const AirfieldMarker& m : airfield_markers) {
        x.take(m.position.x);
        y.take(m.position.y);
    }
    for (const FlightSamples& f : flights) {
        for (const FlightSample& s : f.samples) {
            time.take(s.seconds);
            altitude.take(s.altitude);
            speed.take(s.speed);
            x.take(s.x);
            y.take(s.y);
        }
    }
    equal_units(x, y, layout.track);

    // The three panels on the left share this time scale, so one instant lies at the same x in all
    // of them.
    const Panel altitude_panel{layout.altitude, make_scale(time.low, time.high, true),
                               make_scale(altitude.low, altitude.high, true)};
    const Panel speed_panel{layout.speed, altitude_panel.x, make_scale(speed.low, speed.high, true)};
    // Fixed, whatever the samples hold: a step of 0.5 with ticks from -1.0 to 1.0. Curves going
    // beyond are clipped.
    const Panel controls_panel{layout.controls, altitude_panel.x, make_scale(-1.0, 1.0, true)};
    // Not widened, since growing each axis to whole steps would undo the equal units set above.
    const Panel track_panel{layout.track, make_scale(x.low, x.high, false), make_scale(y.low, y.high, false)};
    b.axes(altitude_panel, "time (s)", "altitude (as shown)");
    b.axes(speed_panel, "time (s)", "speed (as shown)");
    b.axes(controls_panel, "time (s)", "controls");
    b.axes(track_panel, "x (world units)", "y (world units), seen from above");

    const auto seconds = [](const FlightSample& s) { return s.seconds; };
    // Flights beyond the number of colours are not drawn. The loops for the marks and for the
    // legend use the same bound, so each curve has its entry.
    for (std::size_t i = 0; i < flights.size() && i < std::size(flight_colours); ++i) {
        const auto& samples = flights[i].samples;
        const PlotColour colour = flight_colours[i];
        // In the controls panel the colours stand for the controls, so the dash alone tells the
        // first flight from later ones.
        const PlotDash dash = i == 0 ? PlotDash::solid : PlotDash::dashed;
        // Altitude, speed and track are drawn on through a crash; only the three control curves
        // below stop there.
        b.curve(altitude_panel, samples, seconds, [](const FlightSample& s) { return s.altitude; }, colour, dash);
        b.curve(speed_panel, samples, seconds, [](const FlightSample& s) { return s.speed; }, colour, dash);
        // A negative elevator is up elevator, and a positive aileron is to the left.
        b.curve(controls_panel, samples, seconds, [](const FlightSample& s) { return s.throttle; }, throttle_colour,
                dash, true);
        b.curve(controls_panel, samples, seconds, [](const FlightSample& s) { return -s.elevator; }, elevator_colour,
                dash, true);
        b.curve(controls_panel, samples, seconds, [](const FlightSample& s) { return s.aileron; }, aileron_colour,
                dash, true);
        b.curve(track_panel, samples, [](const FlightSample& s) { return s.x; },
                [](const FlightSample& s) { return s.y; }, colour, dash);
    }

    for (std::size_t k = 0; k < airfield_markers.size(); ++k) {
        const AirfieldMarker& m = airfield_markers[k];
        // Relies on the poles standing first in airfield_markers.
        const bool pole = k < static_cast<std::size_t>(pole_marker_count);
        b.mark(track_panel.at(m.position.x, m.position.y), pole ? PlotShape::diamond : PlotShape::square,
               marker_colour, (pole ? pole_size : runway_marker_size) * font);
    }
    const PlotPoint eye = track_panel.at(0.0, 0.0);
    b.mark(eye, PlotShape::circle, black, eye_size * font);
    for (std::size_t i = 0; i < flights.size() && i < std::size(flight_colours); ++i) {
        const auto& samples = flights[i].samples;
        b.arrows(track_panel, samples, flight_colours[i]);
        // The ring goes to the first sample with a drawable position, and a flight without one
        // gets no ring.
        const auto start = std::find_if(samples.begin(), samples.end(),
                                        [](const FlightSample& s) { return plottable(s.x) && plottable(s.y); });
        if (start != samples.end()) {
            b.mark(track_panel.at(start->x, start->y), PlotShape::ring, flight_colours[i], start_size * font);
        }
        for (const FlightEvent& e : flights[i].events) {
            if (plottable(e.x) && plottable(e.y)) {
                b.mark(track_panel.at(e.x, e.y), event_shape(e.kind), flight_colours[i], event_size * font);
            }
        }
    }
    // Comes after the last mark of the track, because only marks already present are avoided. The
    // clearance is the radius of the eye's mark plus a small gap: 6.5 pixels at font size 10.
    b.label_beside(track_panel.r, eye, eye_size * font / 2 + 0.3 * font, "eye", 0.85 * font);

    // The legend, in three rows above the panels: the flights, the controls, and the marks of the
    // ground track as they are drawn there, in the first flight's colour.
    const double row1 = 1.3 * font;
    const double row2 = row1 + 1.8 * font;
    const double row3 = row2 + 1.8 * font;
    // Each legend call returns where the next entry starts, and each new row sets this back to the
    // left margin.
    double at = 0.8 * font;
    for (std::size_t i = 0; i < flights.size() && i < std::size(flight_colours); ++i) {
        at = b.legend_line(at, row1, flights[i].name, flight_colours[i], i == 0 ? PlotDash::solid : PlotDash::dashed);
    }
    at = 0.8 * font;
    at = b.legend_line(at, row2, "throttle", throttle_colour, PlotDash::solid);
    at = b.legend_line(at, row2, "up elevator", elevator_colour, PlotDash::solid);
    at = b.legend_line(at, row2, "aileron to the left", aileron_colour, PlotDash::solid);
    at = 0.8 * font;
    const PlotColour track_colour = flight_colours[0];
    at = b.legend_mark(at, row3, "start", PlotShape::ring, track_colour, start_size * font);
    at = b.legend_mark(at, row3, "runway marker", PlotShape::square, marker_colour, runway_marker_size * font);
    at = b.legend_mark(at, row3, "far pole", PlotShape::diamond, marker_colour, pole_size * font);
    for (FlightEventKind kind : {FlightEventKind::lift_off, FlightEventKind::touchdown, FlightEventKind::crash}) {
        at = b.legend_mark(at, row3, event_name(kind), event_shape(kind), track_colour, event_size * font);
    }
    return b.take();
}

}  // namespace avilo::tool
