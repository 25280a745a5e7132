#pragma once

#include <string>

#include "platform/sdl/audio_output.h"
#include "sound/live_sound.h"
#include "sound/sound_settings.h"

namespace avilo {

// The window's sound: the default audio device and the live sound that the run's tick feeds.
// While the sound is on and the device is open, the live sound is the run's step listener; while
// it is off nothing is opened and the listener stays null, so that the flight runs as without
// sound. Every call comes from the window thread, none with the tick lock held: each takes the
// lock where it touches what the tick uses.
class WindowSound {
public:
    WindowSound() = default;
    ~WindowSound();
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    const SoundSettings& settings() const { return settings_; }
    bool muted() const { return muted_; }
    // Whether the device is told to play silence, the flight being held.
    bool paused() const { return paused_; }
    // Why the device could not be opened, as SDL said it; empty while it plays or the sound is off.
    const std::string& problem() const { return problem_; }

    // The flight flies: from here on the sound follows the settings, and with sound on the device
    // opens and hears the flight at the pace of the flight settings in force.
    void begin(const SoundSettings& settings);
    // New settings from the next tick on: switching the sound on opens the device, off closes it.
    void set_settings(const SoundSettings& settings);
    // The flight's pace or plane changed: the synthesiser starts afresh at the pace in force.
    void restart();
    void set_muted(bool muted);
    // The flight is held (minimised, paused, under a modal dialog): the device plays silence.
    void set_paused(bool paused);
    // The shut-down, once the clock has stopped: the listener goes, then the device, and the
    // debug output gets the device's underruns and dropped frames when it was ever opened.
    void end();

private:
    void open();
    void close();

    platform::SdlAudioOutput output_;
    LiveSound live_{output_};
    SoundSettings settings_;
    std::string problem_;
    bool begun_ = false;      // begin has run and end has not
    bool open_ = false;       // the device is open and the live sound listens
    bool ever_open_ = false;  // the device was open at some time in the run
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace avilo
