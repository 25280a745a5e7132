#include "aircraft/plane_file.h"
namespace avilo { std::int32_t plane_file_values_read[plane_file_value_count]; void read_plane_file(const char*) {} }
