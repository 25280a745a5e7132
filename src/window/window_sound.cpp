#include "window/window_sound.h"

#include "game/frame_clock.h"
#include "platform/services.h"
#include "sound/sound_synth.h"
#include "world/world.h"

namespace avilo {

WindowSound::~WindowSound() { end(); }

void WindowSound::begin(const SoundSettings& settings) {
    settings_ = settings;
    begun_ = true;
    if (settings_.on) {
        open();
    }
}

void WindowSound::set_settings(const SoundSettings& settings) {
    const bool was_on = settings_.on;
    settings_ = settings;
    if (!begun_) {
        return;
    }
    if (settings_.on && !was_on) {
        open();
    } else if (!settings_.on && was_on) {
        close();
        problem_.clear();
    } else if (open_) {
        const TickLock lock;
        live_.set_settings(settings_);
    }
}

void WindowSound::restart() {
    if (!open_) {
        return;
    }
    const TickLock lock;
    live_.start(settings_, flight_settings.frame_period_ms, flight_settings.moves_per_frame);
}

void WindowSound::set_muted(bool muted) {
    muted_ = muted;
    if (!open_) {
        return;
    }
    const TickLock lock;
    live_.set_muted(muted_);
}

void WindowSound::set_paused(bool paused) {
    paused_ = paused;
    if (!open_) {
        return;
    }
    const TickLock lock;
    output_.set_paused(paused_);
}

void WindowSound::end() {
    if (!begun_) {
        return;
    }
    begun_ = false;
    close();
    if (ever_open_) {
        const std::string line = "sound: " + std::to_string(output_.underruns()) + " underruns, " +
                                 std::to_string(output_.dropped_frames()) + " frames dropped\n";
        platform::debug_output(line.c_str());
    }
}

void WindowSound::open() {
    problem_.clear();
    // The device opens under the lock, as every command that touches the run does: SDL is not to
    // start its audio while the tick reads the joystick through it. It opens paused when the
    // flight is held.
    const TickLock lock;
    output_.set_paused(paused_);
    if (!output_.open(sound_sample_rate, problem_)) {
        if (problem_.empty()) {
            problem_ = "the audio device cannot be opened";
        }
        return;
    }
    open_ = true;
    ever_open_ = true;
    live_.set_muted(muted_);
    live_.start(settings_, flight_settings.frame_period_ms, flight_settings.moves_per_frame);
    world.run.step_listener = &live_;
}

void WindowSound::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    // The listener goes before the device, so that no tick writes to a device that is closing.
    const TickLock lock;
    world.run.step_listener = nullptr;
    output_.close();
}

}  // namespace avilo
