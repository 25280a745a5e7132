#pragma once

#include <cstdio>

namespace avilo::platform {

// The error of an open that found something other than a folder or a regular file.
inline constexpr int not_regular_file = -1;

// Opens a file for reading as bytes, only when it is a regular file: a FIFO would block the open
// until a writer comes, and a device such as /dev/zero never ends. The open does not wait, and
// the file is then checked before anything is read. Returns null with error set to the open's
// errno, to EISDIR for a folder, or to not_regular_file for anything else that is not a regular
// file (a FIFO, a device, a socket).
std::FILE* open_regular_file(const char* path, int& error);

// The reason for an error of open_regular_file, as a message shows it.
const char* open_error_text(int error);

}  // namespace avilo::platform
