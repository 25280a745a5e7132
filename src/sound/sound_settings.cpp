#include "sound/sound_settings.h"

namespace avilo {

SoundSettings read_sound_settings(const std::vector<std::string>&) { return {}; }

}  // namespace avilo
