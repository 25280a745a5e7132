#include "render/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace avilo::tool {
namespace {

constexpr int bar_cells = 40;

}  // namespace

ProgressBar::ProgressBar(std::uint32_t total) : on_terminal_(isatty(STDERR_FILENO) == 1), total_(total) {}

void ProgressBar::show(std::uint32_t done) {
    if (!on_terminal_ || total_ == 0) {
        return;
    }
    // Redrawn once a cell of the bar (2.5 %) fills, and at the end; a tick's redraw would cost a
    // write a frame for nothing the eye can see.
    const int cells = static_cast<int>(static_cast<std::uint64_t>(done) * bar_cells / total_);
    if (cells == shown_cells_ && done != total_) {
        return;
    }
    shown_cells_ = cells;
    char bar[bar_cells + 1];
    for (int i = 0; i < bar_cells; ++i) {
        bar[i] = i < cells ? '#' : '.';
    }
    bar[bar_cells] = '\0';
    const unsigned percent = static_cast<unsigned>(static_cast<std::uint64_t>(done) * 100 / total_);
    std::fprintf(stderr, "\r[%s] %3u%%  tick %u of %u", bar, percent, static_cast<unsigned>(done),
                 static_cast<unsigned>(total_));
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::end() {
    if (drawn_) {
        std::fputc('\n', stderr);
        drawn_ = false;
    }
}

}  // namespace avilo::tool
