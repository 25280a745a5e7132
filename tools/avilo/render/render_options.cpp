#include "render/render_command.h"
#include "render/video_encoder.h"

namespace avilo::tool {
namespace {

// What the video and the frame of one tick need of the other options.
std::optional<std::string> check_video(const RenderOptions& options) {
    if (options.out_tick != 0 && options.out_file.empty()) {
        return "--tick needs --out FILE.png";
    }
    // A recording has ticks of its own, known once it is read; render checks the tick then.
    if (options.flight.ticks_given && options.out_tick > options.flight.ticks) {
        return "--tick " + std::to_string(options.out_tick) + " is beyond the last tick flown, " +
               std::to_string(options.flight.ticks);
    }
    if (options.video_file.empty()) {
        return std::nullopt;
    }
    // H.264 keeps its colours at half the size in each direction (yuv420p), so the sides must be even.
    if (options.width % 2 != 0 || options.height % 2 != 0) {
        return "--video needs an even width and height, not " + std::to_string(options.width) + "x" +
               std::to_string(options.height);
    }
    if (options.flight.ticks == 0) {
        return "--video needs --ticks of 1 or more";
    }
    if (options.period_ms > max_video_frame_period_ms) {
        return "--video needs --period of at most " + std::to_string(max_video_frame_period_ms) + ", not " +
               std::to_string(options.period_ms);
    }
    return std::nullopt;
}

}  // namespace

std::vector<OptionReader> render_options(RenderOptions& options) {
    std::vector<OptionReader> readers;
    add_flight_options(readers, options.flight);
    readers.push_back(text_option("--weather", options.weather, &options.weather_given));
    readers.push_back(choice_option("--page-flip", "yes", "no", options.page_flip, &options.page_flip_given));
    readers.push_back(size_option("--size", options.width, options.height));
    readers.push_back(text_option("--out", options.out_file));
    readers.push_back(positive_count_option("--period", options.period_ms, &options.period_given));
    readers.push_back(text_option("--video", options.video_file));
    readers.push_back(positive_count_option("--tick", options.out_tick));
    readers.push_back(text_option("--audio", options.audio_file));
    return readers;
}

std::optional<std::string> parse_render_options(std::span<const std::string_view> words, RenderOptions& options) {
    if (auto reason = read_options(words, "render", render_options(options))) {
        return reason;
    }
    if (options.out_file.empty() && options.video_file.empty() && options.audio_file.empty()) {
        return "render needs --out FILE.png";
    }
    return check_video(options);
}

}  // namespace avilo::tool
