/*
 * Puts a fixed lead before the given reason; an empty reason leaves the lead alone.
 */
#include "window/sound_texts.h"

namespace avilo {

std::string no_sound_text(const std::string& reason) { return "No sound: " + reason; }

std::string sound_not_saved_text(const std::string& reason) { return "Sound settings not saved: " + reason; }

}  // namespace avilo
