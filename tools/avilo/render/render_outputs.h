#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/progress_bar.h"
#include "render/render_command.h"
#include "render/video_encoder.h"
#include "render/wav_file.h"
#include "sound/sound_synth.h"

namespace avilo::platform {
class OffscreenClient;
}

namespace avilo::tool {

// What avilo render keeps of the frames it draws: the PNG of --out, of the tick that --tick
// names or else of the last one, with --video every frame in the video, with a progress bar
// while it is made, and when sound is heard the synthesiser's frames of every tick in the WAV of
// --audio and the video's sound track. Each failure prints "avilo: cannot write 'FILE':
// <reason>" and gives the exit status 1; a video or a WAV that fails leaves no file.
class RenderOutputs {
public:
    RenderOutputs(const RenderOptions& options, const platform::OffscreenClient& client);

    // Starts the video and the WAV, if there are, with frames of the flight's period, and the
    // sound for ticks of that period and moves_per_frame steps.
    std::optional<int> start(std::uint32_t frame_period_ms, std::uint32_t moves_per_frame);
    // Whether the flight is heard: then every flight step goes to after_step.
    bool hears() const { return hearing_; }
    // Hands the synthesiser the flight step just flown.
    void after_step();
    // Keeps what it needs of the frame that the tick has just presented, and of its sound.
    std::optional<int> after_tick(std::uint32_t tick);
    // Writes the PNG if no tick has, and puts the video under its name. Returns the exit status.
    int finish();

private:
    std::optional<int> write_png();
    std::optional<int> write_sound();
    std::optional<int> fail(const std::string& path, const std::string& reason);

    const RenderOptions& options_;
    const platform::OffscreenClient& client_;
    std::uint32_t png_tick_;  // the tick whose frame --out shows
    bool png_written_ = false;
    bool filming_ = false;
    bool hearing_ = false;        // the synthesiser hears the flight
    bool sound_in_video_ = false; // the video has a sound track
    bool writing_wav_ = false;
    VideoEncoder video_;
    WavFile wav_;
    SoundSynth synth_;
    static constexpr std::size_t sound_chunk_frames = 2048;
    std::int16_t sound_chunk_[2 * sound_chunk_frames]{};
    ProgressBar progress_;
};

}  // namespace avilo::tool
