#include "platform/sdl/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/sample_ring.h"

namespace avilo::platform {

namespace {

// The device's buffer: 10 ms. SDL's disk and dummy drivers wait whole milliseconds between two
// buffers, so a buffer of a whole number of milliseconds keeps them at the rate.
constexpr std::int32_t device_buffer_ms = 10;
constexpr std::size_t prebuffer_ms = 40;
constexpr std::size_t ceiling_ms = 60;
// Beyond a tick's own frames, what the prebuffer and the ceiling add when a tick is long.
constexpr std::size_t prebuffer_margin_ms = 10;
constexpr std::size_t ceiling_margin_ms = 30;
// The ring's room: the ceiling of a tick up to about two seconds long.
constexpr std::size_t ring_seconds = 2;
constexpr std::size_t default_tick_ms = 30;

std::size_t frames_in(std::size_t rate, std::size_t ms) { return rate * ms / 1000; }

}  // namespace

struct SdlAudioOutput::Parts {
    SDL_AudioDeviceID device = 0;  // 0 while closed
    bool subsystem_started = false;
    bool paused = false;
    std::size_t rate = 0;
    std::unique_ptr<SampleRing> ring;       // made by open, kept while the device is open
    std::size_t tick_frames = 0;            // 0 until told: a tick of 30 ms

    // Shared with the callback, which runs on SDL's audio thread.
    std::atomic<std::size_t> prebuffer_frames{0};
    std::atomic<bool> rebuffer{false};      // the callback prebuffers again from its next call
    std::atomic<std::uint64_t> underruns{0};
    std::uint64_t dropped = 0;              // the writer's own
    bool playing = false;                   // the callback's own: false while it prebuffers

    std::size_t ceiling_frames() const {
        const std::size_t tick = tick_frames != 0 ? tick_frames : frames_in(rate, default_tick_ms);
        return std::min(std::max(frames_in(rate, ceiling_ms), tick + frames_in(rate, ceiling_margin_ms)),
                        ring->capacity());
    }

    void update_prebuffer() {
        const std::size_t tick = tick_frames != 0 ? tick_frames : frames_in(rate, default_tick_ms);
        prebuffer_frames.store(std::max(frames_in(rate, prebuffer_ms), tick + frames_in(rate, prebuffer_margin_ms)),
                               std::memory_order_relaxed);
    }
};

namespace {

// SDL's audio thread asks for the next buffer. Only the ring and atomics are touched here.
void SDLCALL fill_buffer(void* user, Uint8* stream, int length) {
    auto& parts = *static_cast<SdlAudioOutput::Parts*>(user);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (SampleRing::channels * sizeof(std::int16_t));
    if (parts.rebuffer.exchange(false, std::memory_order_acq_rel)) {
        parts.playing = false;
    }
    if (!parts.playing) {
        if (parts.ring->size() < parts.prebuffer_frames.load(std::memory_order_relaxed)) {
            std::memset(stream, 0, static_cast<std::size_t>(length));
            return;
        }
        parts.playing = true;
    }
    const std::size_t given = parts.ring->read(out, frames);
    if (given < frames) {
        std::memset(out + given * SampleRing::channels, 0,
                    (frames - given) * SampleRing::channels * sizeof(std::int16_t));
        parts.underruns.fetch_add(1, std::memory_order_relaxed);
        parts.playing = false;
    }
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() : parts_(new Parts) {}

SdlAudioOutput::~SdlAudioOutput() {
    close();
    delete parts_;
}

bool SdlAudioOutput::open(std::int32_t sample_rate, std::string& error) {
    close();
    if (sample_rate <= 0) {
        error = "no sample rate";
        return false;
    }
    // SDL starts its event subsystem with the audio one; without this hint it would take over
    // SIGINT and SIGTERM from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    parts_->subsystem_started = true;
    // Nobody reads SDL's event queue, so it is not told of devices coming and going.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);

    parts_->rate = static_cast<std::size_t>(sample_rate);
    parts_->ring = std::make_unique<SampleRing>(parts_->rate * ring_seconds);
    parts_->update_prebuffer();
    parts_->rebuffer.store(true, std::memory_order_relaxed);
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(SampleRing::channels);
    wanted.samples = static_cast<Uint16>(std::clamp<std::int32_t>(sample_rate / 1000 * device_buffer_ms, 64, 8192));
    wanted.callback = fill_buffer;
    wanted.userdata = parts_;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to what the device takes, and the callback always gets the
    // format and the buffer asked for.
    parts_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (parts_->device == 0) {
        error = SDL_GetError();
        close();
        return false;
    }
    SDL_PauseAudioDevice(parts_->device, parts_->paused ? 1 : 0);
    return true;
}

void SdlAudioOutput::close() {
    if (parts_->device != 0) {
        // Waits for the audio thread to end, so the ring can go after it.
        SDL_CloseAudioDevice(parts_->device);
        parts_->device = 0;
    }
    parts_->ring.reset();
    if (parts_->subsystem_started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        parts_->subsystem_started = false;
    }
}

void SdlAudioOutput::write(const std::int16_t* samples, std::size_t frames) {
    if (parts_->device == 0) {
        return;
    }
    const std::size_t held = parts_->ring->size();
    const std::size_t ceiling = parts_->ceiling_frames();
    const std::size_t room = ceiling > held ? ceiling - held : 0;
    const std::size_t taken = parts_->ring->write(samples, std::min(frames, room));
    parts_->dropped += frames - taken;
}

void SdlAudioOutput::set_tick_frames(std::size_t frames) {
    parts_->tick_frames = frames;
    if (parts_->ring) {
        parts_->update_prebuffer();
    }
}

void SdlAudioOutput::set_paused(bool paused) {
    if (paused == parts_->paused) {
        return;
    }
    parts_->paused = paused;
    if (parts_->device != 0) {
        if (!paused) {
            // The flight resumes as the device does: the ring fills again before it plays, so
            // that the first ticks after the pause are not heard as an underrun.
            parts_->rebuffer.store(true, std::memory_order_release);
        }
        SDL_PauseAudioDevice(parts_->device, paused ? 1 : 0);
    }
}

std::uint64_t SdlAudioOutput::underruns() const { return parts_->underruns.load(std::memory_order_relaxed); }

std::uint64_t SdlAudioOutput::dropped_frames() const { return parts_->dropped; }

std::size_t SdlAudioOutput::buffered_frames() const { return parts_->ring ? parts_->ring->size() : 0; }

}  // namespace avilo::platform
