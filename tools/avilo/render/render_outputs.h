#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/progress_bar.h"
#include "render/render_command.h"
#include "render/video_encoder.h"

namespace avilo::platform {
class OffscreenClient;
}

namespace avilo::tool {

// What avilo render keeps of the frames it draws: the PNG of --out, of the tick that --tick
// names or else of the last one, and with --video every frame in the video, with a progress
// bar while it is made. Each failure prints "avilo: cannot write 'FILE': <reason>" and gives
// the exit status 1; a video that fails leaves no file.
class RenderOutputs {
public:
    RenderOutputs(const RenderOptions& options, const platform::OffscreenClient& client);

    // Starts the video, if there is one, with frames of the flight's period.
    std::optional<int> start(std::uint32_t frame_period_ms);
    // Keeps what it needs of the frame that the tick has just presented.
    std::optional<int> after_tick(std::uint32_t tick);
    // Writes the PNG if no tick has, and puts the video under its name. Returns the exit status.
    int finish();

private:
    std::optional<int> write_png();
    std::optional<int> fail(const std::string& path, const std::string& reason);

    const RenderOptions& options_;
    const platform::OffscreenClient& client_;
    std::uint32_t png_tick_;  // the tick whose frame --out shows
    bool png_written_ = false;
    bool filming_ = false;
    VideoEncoder video_;
    ProgressBar progress_;
};

}  // namespace avilo::tool
