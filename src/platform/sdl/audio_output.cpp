#include "platform/sdl/audio_output.h"

namespace avilo::platform {

// A stand-in with no device until the SDL output is built.
struct SdlAudioOutput::Parts {};

SdlAudioOutput::SdlAudioOutput() : parts_(new Parts) {}

SdlAudioOutput::~SdlAudioOutput() { delete parts_; }

bool SdlAudioOutput::open(std::int32_t, std::string& error) {
    error = "no audio output";
    return false;
}

void SdlAudioOutput::close() {}

void SdlAudioOutput::write(const std::int16_t*, std::size_t) {}

void SdlAudioOutput::set_paused(bool) {}

std::uint64_t SdlAudioOutput::underruns() const { return 0; }

std::uint64_t SdlAudioOutput::dropped_frames() const { return 0; }

}  // namespace avilo::platform
