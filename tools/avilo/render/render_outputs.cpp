/*
 * Turns a flight's ticks into a PNG, a video and a WAV, whichever have a file name. start opens
 * the video and the WAV, after_step feeds the synth, after_tick takes the tick's sound and
 * picture, and finish closes what start opened. The calls must come in that order, because the
 * later ones go by the flags that start sets. A returned status means failure, already reported on
 * standard error.
 */
#include "render/render_outputs.h"

#include <cstdio>

#include "platform/qt/offscreen_client.h"
#include "sound/sound_step.h"

namespace avilo::tool {
namespace {

// Carries the encoder into the plain function pointer that read_presented takes, and the outcome
// back out.
struct FrameToVideo {
    VideoEncoder& video;
    std::string error;
    bool added = false;

    static void add(void* context, const std::uint32_t* pixels, std::ptrdiff_t words_per_row) {
        auto* self = static_cast<FrameToVideo*>(context);
        self->added = self->video.add_frame(VideoPicture{pixels, words_per_row}, self->error);
    }
};

}  // namespace

// Without --tick the PNG shows the last tick: 300 ticks and out_tick 0 give png_tick_ 300. A
// progress total of 0 keeps the bar from drawing when there is no video.
RenderOutputs::RenderOutputs(const RenderOptions& options, const platform::OffscreenClient& client)
    : options_(options),
      client_(client),
      png_tick_(options.out_tick != 0 ? options.out_tick : options.flight.ticks),
      progress_(options.video_file.empty() ? 0 : options.flight.ticks) {}

std::optional<int> RenderOutputs::start(std::uint32_t frame_period_ms, std::uint32_t moves_per_frame) {
    const bool wav = !options_.audio_file.empty();
    const bool video = !options_.video_file.empty();
    sound_in_video_ = video && options_.sound.on;
    hearing_ = wav || sound_in_video_;
    if (hearing_) {
        // The command has refused the periods a tick's frames cannot be counted in.
        synth_.start(options_.sound, static_cast<std::int32_t>(frame_period_ms),
                     static_cast<std::int32_t>(moves_per_frame));
    }
    std::string error;
    if (video) {
        const VideoFormat format{client_.width(), client_.height(), frame_period_ms,
                                 sound_in_video_ ? sound_sample_rate : 0};
        if (!video_.open(options_.video_file, format, error)) {
            return fail(options_.video_file, error);
        }
        filming_ = true;
    }
    if (wav) {
        if (!wav_.open(options_.audio_file, sound_sample_rate, error)) {
            return fail(options_.audio_file, error);
        }
        writing_wav_ = true;
    }
    return std::nullopt;
}

void RenderOutputs::after_step() { synth_.add_step(sound_step_from_world()); }

// The tick's frames, rendered a chunk at a time into the WAV and the video's sound track.
std::optional<int> RenderOutputs::write_sound() {
    synth_.end_tick();
    std::string error;
    // One tick can hold more frames than sound_chunk_ does, so it is drained in chunks, each going
    // to both files. A render of 0 frames ends the loop, which would otherwise spin while frames
    // stay pending.
    while (synth_.pending_frames() > 0) {
        const std::size_t frames = synth_.render(sound_chunk_, sound_chunk_frames);
        if (frames == 0) {
            break;
        }
        if (writing_wav_ && !wav_.add(sound_chunk_, frames, error)) {
            return fail(options_.audio_file, error);
        }
        if (sound_in_video_ && !video_.add_sound(sound_chunk_, frames, error)) {
            return fail(options_.video_file, error);
        }
    }
    return std::nullopt;
}

std::optional<int> RenderOutputs::after_tick(std::uint32_t tick) {
    if (hearing_) {
        if (auto status = write_sound()) {
            return status;
        }
    }
    if (filming_) {
        FrameToVideo frame{video_, {}, false};
        client_.read_presented(&FrameToVideo::add, &frame);
        // If the callback was never called, added is still false and error empty, hence the
        // substitute reason.
        if (!frame.added) {
            return fail(options_.video_file, frame.error.empty() ? "no frame was drawn" : frame.error);
        }
        progress_.show(tick);
    }
    // Taken now, while the client still presents this tick's frame.
    if (tick == png_tick_) {
        return write_png();
    }
    return std::nullopt;
}

int RenderOutputs::finish() {
    // Does nothing if after_tick has already tried the PNG. It matters for a flight of 0 ticks,
    // where after_tick never runs.
    if (auto status = write_png()) {
        return *status;
    }
    if (filming_) {
        filming_ = false;
        std::string error;
        if (!video_.finish(error)) {
            return *fail(options_.video_file, error);
        }
        progress_.end();
    }
    if (writing_wav_) {
        writing_wav_ = false;
        std::string error;
        if (!wav_.finish(error)) {
            return *fail(options_.audio_file, error);
        }
    }
    return 0;
}

std::optional<int> RenderOutputs::write_png() {
    if (options_.out_file.empty() || png_written_) {
        return std::nullopt;
    }
    // Set before saving, so a failed save is not tried again.
    png_written_ = true;
    std::string error;
    if (!client_.save_png(options_.out_file.c_str(), error)) {
        return fail(options_.out_file, error);
    }
    return std::nullopt;
}

// Ends the progress line first, so the message starts on its own line. The result always holds 1,
// which lets finish dereference it unchecked.
std::optional<int> RenderOutputs::fail(const std::string& path, const std::string& reason) {
    progress_.end();
    std::fprintf(stderr, "avilo: cannot write '%s': %s\n", path.c_str(), reason.c_str());
    return 1;
}

}  // namespace avilo::tool
