#include "platform/profile_file.h"
namespace avilo::platform { std::size_t get_private_profile_string(const char*, const char*, const char*, char*, std::size_t, const char*) { return 0; } std::int32_t get_private_profile_int(const char*, const char*, std::int32_t d, const char*) { return d; } }
