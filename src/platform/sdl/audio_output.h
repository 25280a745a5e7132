#pragma once

#include <cstdint>
#include <string>

#include "platform/audio_output.h"

namespace avilo::platform {

// The default output device through SDL's audio.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open(std::int32_t sample_rate, std::string& error) override;
    void close() override;
    void write(const std::int16_t* samples, std::size_t frames) override;
    void set_paused(bool paused) override;
    std::uint64_t underruns() const override;
    std::uint64_t dropped_frames() const override;

    struct Parts;

private:
    Parts* parts_;
};

}  // namespace avilo::platform
