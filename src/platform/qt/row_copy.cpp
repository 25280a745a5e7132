#include "platform/qt/row_copy.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace avilo::platform {

// Copies one row of pixels. On x86-64 the C library copies rows of a few kilobytes with
// "rep movsb", which some processors run ten times slower than plain vector moves when the two
// images lie at certain distances from each other; the plain SSE2 moves keep every frame's copy
// near the speed of memory.
void copy_row(uchar* target, const uchar* source, std::size_t bytes) {
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 48), d);
    }
    if (i < bytes) {
        std::memcpy(target + i, source + i, bytes - i);
    }
#else
    std::memcpy(target, source, bytes);
#endif
}

void copy_pixels(const QImage& from, QImage& to, int width, int height) {
    const auto row_bytes = static_cast<std::size_t>(width) * 4u;
    uchar* target = to.bits();
    const uchar* source = from.constBits();
    for (int y = 0; y < height; ++y) {
        copy_row(target + static_cast<qsizetype>(y) * to.bytesPerLine(),
                 source + static_cast<qsizetype>(y) * from.bytesPerLine(), row_bytes);
    }
}

}  // namespace avilo::platform
