#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/pending_file.h"

namespace avilo::tool {

// The most frames a WAV file of 16-bit stereo holds: its sizes are 32-bit counts of bytes.
inline constexpr std::uint64_t max_wav_frames = (0xffffffffu - 36u) / 4u;

// A WAV file of 16-bit stereo PCM, little-endian whatever the machine's order. It is written as a
// pending file: under a temporary name, taking its own only when finish succeeds, so a file that
// fails, or is given up, leaves nothing under the name and an older file stays as it was.
class WavFile {
public:
    // Starts the file that is to be put at path, of frames_per_second frames. False with the
    // reason in error.
    bool open(const std::string& path, std::int32_t frames_per_second, std::string& error);
    // Adds frames of samples interleaved left then right.
    bool add(const std::int16_t* samples, std::size_t frames, std::string& error);
    // Writes the sizes into the header and puts the file under its name.
    bool finish(std::string& error);

    std::uint64_t frames() const { return frames_; }

private:
    bool write_header(std::uint64_t frames);
    bool failed(std::string& error);

    PendingFile file_;
    std::int32_t frames_per_second_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace avilo::tool
