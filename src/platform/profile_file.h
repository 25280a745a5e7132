#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace avilo::platform {

// Reads of an initialisation file with the semantics of the classic profile functions: names
// matched without regard to case, blanks trimmed, ';' comments, matching quotes removed, the
// first matching key of the first matching section. A missing file, section or key gives the
// default. The text is cut to size - 1 characters; returns the number of characters copied.
std::size_t get_private_profile_string(const char* section, const char* key, const char* default_value,
                                       char* out, std::size_t size, const char* path);

// Leading blanks, an optional sign, then decimal digits or 0x and hexadecimal digits, read up to
// the first other character. A missing key or an empty value gives the default; a value with no
// digits gives 0; a number beyond 32 bits keeps its low 32 bits.
std::int32_t get_private_profile_int(const char* section, const char* key, std::int32_t default_value,
                                     const char* path);

// The same reads over several files: the first file that has the key gives its value, read by
// the rules above; a key that no file has gives the default.
std::size_t get_first_profile_string(const char* section, const char* key, const char* default_value, char* out,
                                     std::size_t size, const std::vector<std::string>& paths);
std::int32_t get_first_profile_int(const char* section, const char* key, std::int32_t default_value,
                                   const std::vector<std::string>& paths);

}  // namespace avilo::platform
