#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace avilo::platform {

// Creates the Qt GUI application of the process if there is none yet, on the offscreen
// platform unless QT_QPA_PLATFORM names another. Call it on the thread that is to be Qt's main
// thread, before any other use of Qt's drawing.
void ensure_gui_application();

// A client area with no window around it, for the tool and for tests: its frames are recorded
// as the window records them, and each is replayed at flip_page with the painter drawing, as the
// window's paint replays it, into an image of the given size. With page flipping that image is
// the top-left part of a back page, the larger of the client size and 1920 by 1080 in each
// direction.
class OffscreenClient {
public:
    OffscreenClient(int width, int height);
    ~OffscreenClient();
    OffscreenClient(const OffscreenClient&) = delete;
    OffscreenClient& operator=(const OffscreenClient&) = delete;

    Surface& surface();
    int width() const;   // client width in pixels
    int height() const;  // client height in pixels

    // Writes the latest presented frame (what flip_page last showed) as a PNG file. On failure
    // returns false and puts the reason into error.
    bool save_png(const char* path, std::string& error) const;

    // The pixel (x, y) of the latest presented frame as 0xRRGGBB; 0 outside the frame.
    std::uint32_t pixel(int x, int y) const;

    // Calls read with the latest presented frame, without copying it: its rows of pixels
    // 0xffRRGGBB, each a 32-bit word in the machine's byte order, one row words_per_row words
    // after the one above. Not called for a client area of no pixels.
    using PixelReader = void (*)(void* context, const std::uint32_t* pixels, std::ptrdiff_t words_per_row);
    void read_presented(PixelReader read, void* context) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace avilo::platform
