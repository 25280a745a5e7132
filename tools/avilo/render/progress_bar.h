#pragma once

#include <cstdint>

namespace avilo::tool {

// A line on standard error that shows how far a long run has come, drawn anew in place as it
// moves on; only when standard error is a terminal, so a log or a pipe gets nothing of it.
class ProgressBar {
public:
    explicit ProgressBar(std::uint32_t total);  // the count at which the run is done

    // Shows that done of the total are done; redraws only when the line changes.
    void show(std::uint32_t done);
    // Ends the line, so that what comes next starts on a line of its own.
    void end();

private:
    bool on_terminal_;
    std::uint32_t total_;
    int shown_cells_ = -1;  // the filled cells of the line last drawn, -1 before the first
    bool drawn_ = false;
};

}  // namespace avilo::tool
