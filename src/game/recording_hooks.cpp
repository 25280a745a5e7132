#include "game/recording_hooks.h"

namespace avilo {

RecordingHooks recording_hooks{};

}  // namespace avilo
