#pragma once

namespace avilo::platform {

// How a closed standard output is filled in.
enum class ClosedOutput {
    discarded,  // writes to it succeed and go nowhere: the window program's log
    failing,    // writes to it fail with EBADF, as on a closed descriptor: the tool's results
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later takes one of their numbers and receives what is meant for standard input,
// output or error. Standard input reads as empty and standard error discards; standard output
// is filled in as asked. Called first thing in main, before anything else opens a file.
void fill_closed_standard_descriptors(ClosedOutput output);

}  // namespace avilo::platform
