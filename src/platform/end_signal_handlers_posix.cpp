/*
 * Installs one handler for a list of signals, leaving ignored ones alone, and records for each
 * signal that has an entry the action replaced and whether the handler went in.
 */
#include "platform/end_signal_handlers.h"

#include <cstddef>

namespace avilo::platform {

void install_end_signal_handlers(std::span<const int> numbers, void (*handler)(int), int flags,
                                 std::span<ReplacedSignalAction> replaced) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int number = numbers[i];
        ReplacedSignalAction* entry = i < replaced.size() ? &replaced[i] : nullptr;
        if (entry != nullptr) {
            entry->installed = false;
        }
        struct sigaction before {};
        // A signal already ignored, as nohup leaves SIGHUP, stays ignored, and its entry keeps
        // installed false.
        if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        // Blocking the other listed signals keeps them from interrupting the handler.
        for (const int other : numbers) {
            if (other != number) {
                sigaddset(&action.sa_mask, other);
            }
        }
        action.sa_flags = flags;
        const bool installed = sigaction(number, &action, entry != nullptr ? &entry->before : nullptr) == 0;
        if (entry != nullptr) {
            entry->installed = installed;
        }
    }
}

}  // namespace avilo::platform
