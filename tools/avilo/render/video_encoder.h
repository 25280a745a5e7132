#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace avilo::tool {

// A frame of a video lasts at most a minute; longer ones outgrow the MP4 sample durations.
inline constexpr std::uint32_t max_video_frame_period_ms = 60000;

// The pictures of a video: their size in pixels and how long each one is shown.
struct VideoFormat {
    int width = 0;                     // even, as H.264's half-size colour planes need
    int height = 0;                    // even
    std::uint32_t frame_period_ms = 0; // 1 to max_video_frame_period_ms; the frame rate is 1000 / period
    std::int32_t sound_rate = 0;       // frames a second of a stereo sound track; 0 for none
};

// One picture of a video's size: rows of pixels 0xffRRGGBB, each a 32-bit word in the machine's
// own byte order, one row words_per_row words after the one above it.
struct VideoPicture {
    const std::uint32_t* pixels = nullptr;
    std::ptrdiff_t words_per_row = 0;
};

// An H.264 video in an MP4 file, one picture a frame, and with a sound rate an AAC sound track
// beside it. It is written under a temporary name in
// the folder of its own and takes its name only when finish succeeds, so a video that fails, or
// is given up, leaves no file behind; nor does it replace a file of that name until then. Each
// failure gives the reason in error.
class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();  // removes the video unless finish succeeded
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts the video that is to be put at path.
    bool open(const std::string& path, const VideoFormat& format, std::string& error);
    // Adds the next frame, shown for one frame period after the one before.
    bool add_frame(const VideoPicture& picture, std::string& error);
    // Adds the next frames of the sound track, 16-bit samples interleaved left then right.
    bool add_sound(const std::int16_t* samples, std::size_t frames, std::string& error);
    // Encodes what is still held back, ends the file and puts it under its name.
    bool finish(std::string& error);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace avilo::tool
