#pragma once

#include <string>

#include "recording/recording_reader.h"

namespace avilo {

// Reads a recorded flight's file as the window's File > Replay flight and --replay do: only a
// regular file (a FIFO or a device would hang the window), a line at a time, within the
// reader's bounds. False with one line in error ("line N: reason", or why the file cannot be
// read) when it is not a whole recording.
bool read_recording_file(const std::string& path, Recording& recording, std::string& error);

}  // namespace avilo
