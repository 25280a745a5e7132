#pragma once

#include <signal.h>

#include <span>

namespace avilo::platform {

// One signal's handler as install_end_signal_handlers left it: whether it stands, and the action
// it replaced, which the caller puts back when the handler is to go.
struct ReplacedSignalAction {
    bool installed = false;
    struct sigaction before {};
};

// Installs the handler, with the flags, on each of the signals whose numbers are given, which
// end a program (a terminal's hang-up or Ctrl+C, a kill, ...), unless the process was started
// with that signal ignored (nohup, a shell's trap ''): that one stays ignored. While the handler
// runs, the list's other signals are blocked. Each entry of replaced, where one is given for the
// signal at the same place, tells about that signal's handler.
void install_end_signal_handlers(std::span<const int> numbers, void (*handler)(int), int flags,
                                 std::span<ReplacedSignalAction> replaced = {});

}  // namespace avilo::platform
