#include "app/settings.h"
namespace avilo { std::string settings_file_path() { return {}; } Settings read_settings(const std::string&) { return {}; } }
