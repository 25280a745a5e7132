#pragma once

#include <QImage>
#include <cstddef>

namespace avilo::platform {

// Copies bytes of one row of pixels into another row.
void copy_row(uchar* target, const uchar* source, std::size_t bytes);

// Copies the rows of the top-left width by height part of one image into another of the same
// format.
void copy_pixels(const QImage& from, QImage& to, int width, int height);

}  // namespace avilo::platform
