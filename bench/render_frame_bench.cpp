// The frame of the offscreen client (avilo render), recorded and replayed into its image, at
// window sizes from the logical screen's own to 4K, beside the one fill of an image of that size
// that every frame must pay; the window's frame as the tick records it and the paint replays it;
// the whole frame tick, with and without a joystick, with the flight recorder on and off; and
// the joystick's read alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "flight_conditions.h"
#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/qt/offscreen_client.h"
#include "platform/qt/window_frames.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "recording/flight_recorder.h"
#include "view/drawing_surface.h"
#include "view/frame_renderer.h"
#include "view/instrument_texts.h"
#include "world/world.h"

namespace avilo::bench {
namespace {

using clock = std::chrono::steady_clock;

constexpr double default_period_seconds = 0.030;
constexpr int ticks_per_rewind = 256;  // as the flight step benchmark, to stay in the climb

// Installs the surface and creates it as start-up creates it, with the aircraft in a climb;
// false if the flight did not reach it.
bool climb_on(platform::Surface& surface, bool page_flip, bool cloudy) {
    scene_colours.sky_colour = cloudy ? 7 : 9;
    scene_colours.ground_colour = cloudy ? 7 : 10;
    scene_colours.line_colour = cloudy ? 8 : 0;
    drawing_surface.page_flip = page_flip ? 1 : 0;
    platform::services().surface = &surface;
    create_surface();
    select_fill_colour(scene_colours.sky_colour);
    const bool reached = fly_into(FlightCondition::climbing);
    check_joystick();
    poll_controls();
    format_instrument_texts();
    return reached;
}

// The offscreen client (avilo render) of the given size, its surface installed.
class BenchWindow {
public:
    BenchWindow(int width, int height, bool page_flip, bool cloudy) : client_(width, height) {
        reached_ = climb_on(client_.surface(), page_flip, cloudy);
    }
    ~BenchWindow() {
        release_surface();
        platform::services().surface = nullptr;
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    bool reached() const { return reached_; }

private:
    platform::OffscreenClient client_;
    bool reached_ = false;
};

// A transmitter plugged in through SDL's virtual joystick and installed as the program's
// joystick: every axis and button is read in each tick. Beyond three axes it is read through the
// TAER profile, its sticks held at the climb's controls (elevator -0.3, aileron 0, full throttle).
class BenchTransmitter {
public:
    explicit BenchTransmitter(int axes) {
        platform::services().joystick = &joystick_;
        attached_ = platform::attach_virtual_joystick(axes, 8);
        if (attached_ && axes > 3) {
            platform::ControlsFile controls;
            controls.devices.push_back(platform::ControllerSection{joystick_.list_controllers().at(0).guid, "",
                                                                   platform::transmitter_taer_profile});
            joystick_.set_controls(controls);
            platform::set_virtual_joystick_axis(0, 32767);
            platform::set_virtual_joystick_axis(2, 3300);
        }
    }
    ~BenchTransmitter() {
        platform::detach_virtual_joystick();
        joystick_.set_controls(platform::ControlsFile{});
        platform::services().joystick = nullptr;
    }
    BenchTransmitter(const BenchTransmitter&) = delete;
    BenchTransmitter& operator=(const BenchTransmitter&) = delete;

    bool attached() const { return attached_; }

private:
    platform::SdlJoystick joystick_;
    bool attached_ = false;
};

// The flight recorder on, as the window runs it: every joystick read passes through it, and its
// records go to a sink that copies them into room made beforehand (here a ring that never fills,
// as the window's writer empties its queue).
class BenchRecording {
public:
    BenchRecording() {
        recording_hooks.recorder = &recorder_;
        recorder_.begin();
        recorder_.start_up_done(RecordingHeader{});
    }
    ~BenchRecording() { recorder_.finish(); }
    BenchRecording(const BenchRecording&) = delete;
    BenchRecording& operator=(const BenchRecording&) = delete;

    bool recording() const { return recorder_.state() == FlightRecorder::State::recording; }
    FlightRecorder& recorder() { return recorder_; }

private:
    class RingSink final : public RecordingSink {
    public:
        void begin(const RecordingHeader&) override {}
        bool take(const FlightRecord& record) override {
            records_[next_++ % room] = record;
            return true;
        }

    private:
        static constexpr std::size_t room = 1024;
        FlightRecord records_[room];
        std::size_t next_ = 0;
    };

    RingSink sink_;
    FlightRecorder recorder_{sink_};
};

// Seconds of one QImage::fill of an image of the client's size and format, the mean of many.
double plain_fill_seconds(int width, int height) {
    QImage image(QSize(width, height), QImage::Format_RGB32);
    image.fill(0xffc8c8c8u);
    constexpr int fills = 30;
    const auto start = clock::now();
    for (int i = 0; i < fills; ++i) {
        image.fill(i % 2 == 0 ? 0xff525252u : 0xffc8c8c8u);
        benchmark::DoNotOptimize(image.constBits());
    }
    return std::chrono::duration<double>(clock::now() - start).count() / fills;
}

// Runs the timed loop and sets the counters that compare it with a plain fill and the period.
template <typename Body>
void time_frames(benchmark::State& state, int width, int height, Body body) {
    const auto start = clock::now();
    for (auto _ : state) {
        body();
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    const double per_frame = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    const double fill = plain_fill_seconds(width, height);
    state.counters["fill_ms"] = fill * 1e3;
    state.counters["x_fill"] = fill > 0.0 ? per_frame / fill : 0.0;
    state.counters["pct_30ms"] = 100.0 * per_frame / default_period_seconds;
}

int width_of(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int height_of(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

void BM_render_frame(benchmark::State& state) {
    const BenchWindow window(width_of(state), height_of(state), state.range(2) != 0, state.range(3) != 0);
    if (!window.reached()) {
        state.SkipWithError("the flight did not reach the climb");
        return;
    }
    time_frames(state, width_of(state), height_of(state), [] { render_frame(); });
}

// The window's frame in its two halves: the tick records it as a display list, whatever the
// window's size, and the paint replays it onto the pixels that go to the screen, here an image
// of the client's size with a painter begun for each paint, as the window's backing store gets.
void BM_record_frame(benchmark::State& state) {
    platform::WindowFrames frames;
    if (!climb_on(frames.surface(), false, state.range(0) != 0)) {
        state.SkipWithError("the flight did not reach the climb");
        return;
    }
    for (auto _ : state) {
        render_frame();
    }
    release_surface();
    platform::services().surface = nullptr;
}

void BM_replay_frame(benchmark::State& state) {
    platform::WindowFrames frames;
    if (!climb_on(frames.surface(), false, state.range(2) != 0)) {
        state.SkipWithError("the flight did not reach the climb");
        return;
    }
    render_frame();
    const QSize size(width_of(state), height_of(state));
    QImage backing(size, QImage::Format_RGB32);
    time_frames(state, size.width(), size.height(), [&] {
        QPainter painter(&backing);
        frames.paint(painter, size, true);
    });
    release_surface();
    platform::services().surface = nullptr;
}

void BM_image_fill(benchmark::State& state) {
    QImage image(QSize(width_of(state), height_of(state)), QImage::Format_RGB32);
    std::uint32_t colour = 0xffc8c8c8u;
    for (auto _ : state) {
        image.fill(colour);
        colour ^= 0x00ffffffu;
        benchmark::DoNotOptimize(image.constBits());
    }
}

// One whole tick at the default settings: cloudy, no page flip, in a climb, of one step or of
// many, where the flight steps and the stop check between them take nearly all the time; with no
// joystick (the check at start-up switches it off) or with a transmitter of that many axes; with
// the flight recorder off or on.
void BM_frame_tick(benchmark::State& state) {
    const auto steps = static_cast<std::uint32_t>(state.range(2));
    const auto axes = static_cast<int>(state.range(3));
    const bool recording = state.range(4) != 0;
    std::unique_ptr<BenchTransmitter> transmitter;
    if (axes > 0) {
        transmitter = std::make_unique<BenchTransmitter>(axes);
        if (!transmitter->attached()) {
            state.SkipWithError("SDL refused the virtual joystick");
            return;
        }
    }
    const BenchWindow window(width_of(state), height_of(state), false, true);
    if (!window.reached()) {
        state.SkipWithError("the flight did not reach the climb");
        return;
    }
    if (transmitter) {
        calibrate_joystick();
    }
    std::unique_ptr<BenchRecording> recorder;
    if (recording) {
        recorder = std::make_unique<BenchRecording>();
        if (!recorder->recording()) {
            state.SkipWithError("the recorder did not start");
            return;
        }
    }
    const FlightSnapshot snapshot;
    // The flight is rewound after as many steps as the one-step tick takes between rewinds.
    const int ticks_between_rewinds = std::max(1, ticks_per_rewind / static_cast<int>(steps));
    int left = ticks_between_rewinds;
    time_frames(state, width_of(state), height_of(state), [&] {
        frame_tick(steps);
        if (--left == 0) {
            snapshot.restore();
            left = ticks_between_rewinds;
        }
    });
}

// The recorder's own work in one tick, without the tick: the state copied as the tick begins, a
// read whose result changed every tick (the most a tick records), its record handed over as the
// tick ends, and every 100th tick the hash of the whole state.
void BM_record_tick(benchmark::State& state) {
    BenchRecording recording;
    FlightRecorder& recorder = recording.recorder();
    platform::JoystickPosition position{32768, 32768, 32768, 0, 1};
    for (auto _ : state) {
        recorder.tick_begins();
        ++position.x;
        recorder.position_got(0, position);
        recorder.tick_ends();
    }
    if (!recording.recording()) {
        state.SkipWithError("the recorder stopped");
    }
}

// The joystick's read alone, as the tick makes it: SDL's update, every axis and button of the
// device, the profile and the scaling.
void BM_read_joystick(benchmark::State& state) {
    const BenchTransmitter transmitter(static_cast<int>(state.range(0)));
    if (!transmitter.attached()) {
        state.SkipWithError("SDL refused the virtual joystick");
        return;
    }
    calibrate_joystick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(read_joystick());
    }
}

constexpr int sizes[][2] = {{640, 350}, {1280, 700}, {1920, 1080}, {3840, 2160}};

// The offscreen client's frames: with page flipping they are replayed onto a back page of a
// full-screen client area.
void frames(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "page_flip", "cloudy"});
    for (const auto& size : sizes) {
        for (int page_flip : {0, 1}) {
            for (int cloudy : {1, 0}) {
                b->Args({size[0], size[1], page_flip, cloudy});
            }
        }
    }
    b->Unit(benchmark::kMicrosecond);
}

// The window's frames, which page flipping does not change.
void replays(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "cloudy"});
    for (const auto& size : sizes) {
        for (int cloudy : {1, 0}) {
            b->Args({size[0], size[1], cloudy});
        }
    }
    b->Unit(benchmark::kMicrosecond);
}

void fills(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"});
    for (const auto& size : sizes) {
        b->Args({size[0], size[1]});
    }
    b->Unit(benchmark::kMicrosecond);
}

void ticks(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "steps", "joystick_axes", "recording"});
    for (int recording : {0, 1}) {
        b->Args({640, 350, 1, 0, recording});
        b->Args({640, 350, 1, 8, recording});
        b->Args({1920, 1080, 1, 0, recording});
        b->Args({1920, 1080, 1, 8, recording});
    }
    b->Args({640, 350, 10000, 0, 0});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_image_fill)->Apply(fills);
BENCHMARK(BM_render_frame)->Apply(frames);
BENCHMARK(BM_record_frame)->ArgName("cloudy")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_replay_frame)->Apply(replays);
BENCHMARK(BM_frame_tick)->Apply(ticks);
BENCHMARK(BM_record_tick)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_read_joystick)->ArgName("axes")->Arg(3)->Arg(8)->Arg(32)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace avilo::bench

int main(int argc, char** argv) {
    // Qt's drawing needs its GUI application, made here on the main thread before any benchmark.
    avilo::platform::ensure_gui_application();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
