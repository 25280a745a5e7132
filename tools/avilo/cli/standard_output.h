#pragma once

#include <string_view>

namespace avilo::tool {

// Writes text to standard output. Returns false once any write to it has failed, so that a
// command can stop making output that can no longer go anywhere.
bool write_output(std::string_view text);

// Flushes standard output and gives the tool's exit status: the command's status when all of
// its output was written; otherwise 1 (or the command's own failure status), after the message
// "avilo: cannot write output: <reason>". A reader that went away (EPIPE) gets no message, as
// it is no longer listening.
int finish_output(int status);

}  // namespace avilo::tool
