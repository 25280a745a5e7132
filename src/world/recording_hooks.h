#pragma once

namespace avilo {

class Recorder;
class Replay;

// The flight recorder and the replay in force, each null when there is none. Both are set and
// cleared with the tick lock held, and the tick and the commands look at them under it: the
// tick tells each when it begins and ends, the key, restart and control commands tell the
// recorder what they do.
struct RecordingHooks {
    Recorder* recorder = nullptr;  // game/recording_hooks.h says what a recorder is told
    Replay* replay = nullptr;
};

}  // namespace avilo
