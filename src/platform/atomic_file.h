#pragma once

#include <string>
#include <string_view>

namespace avilo::platform {

// Writes content to path so that the file is at every moment either the old one whole or the new
// one whole: the content goes to a temporary file in the same folder, is flushed to the disk and
// then renamed over path. Missing folders on the way are made, readable by the user alone, as
// the XDG rules ask. A new file is readable by the user alone; a file replaced keeps its
// permissions. A symbolic link is written through: the file it names, even one not there yet
// in a folder that is, is replaced and the link kept. Anything else that is not a regular file
// (a FIFO, a device, a socket) is refused with "not a regular file" and a folder with "Is a
// directory", neither of them opened. False, with the reason in error and no temporary file
// left behind, when anything fails; the old file is then as it was.
bool write_file_atomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace avilo::platform
