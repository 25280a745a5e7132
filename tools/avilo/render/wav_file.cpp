/*
 * Writes 16-bit stereo samples behind a 44-byte header that goes out twice. open puts down a
 * header for no frames, add appends samples and counts them in frames_, and finish returns to the
 * start to write the header again from that count before it keeps the file.
 */
#include "render/wav_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace avilo::tool {
namespace {

constexpr std::uint32_t channels = 2;
constexpr std::uint32_t bytes_per_sample = 2;
constexpr std::uint32_t bytes_per_frame = channels * bytes_per_sample;
constexpr std::size_t header_bytes = 44;
// The samples go out through a buffer of this many frames at a time.
constexpr std::size_t frames_a_write = 4096;

std::uint8_t* put_u16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xffu);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xffu);
    return at + 2;
}

// Low half first, so 0x11223344 is stored as 44 33 22 11.
std::uint8_t* put_u32(std::uint8_t* at, std::uint32_t value) {
    return put_u16(put_u16(at, value & 0xffffu), value >> 16);
}

// The fifth character is the literal's terminating zero, which is not copied.
std::uint8_t* put_tag(std::uint8_t* at, const char (&tag)[5]) {
    std::memcpy(at, tag, 4);
    return at + 4;
}

}  // namespace

bool WavFile::open(const std::string& path, std::int32_t frames_per_second, std::string& error) {
    frames_per_second_ = frames_per_second;
    frames_ = 0;
    if (!file_.open(path, error)) {
        return false;
    }
    // The sizes are those of an empty file until finish knows them.
    return write_header(0) || failed(error);
}

bool WavFile::write_header(std::uint64_t frames) {
    // Fits 32 bits because add stops at max_wav_frames: 1073741814 frames are 4294967256 bytes,
    // and the 36 header bytes added below still fit.
    const auto data_bytes = static_cast<std::uint32_t>(frames * bytes_per_frame);
    const auto rate = static_cast<std::uint32_t>(frames_per_second_);
    std::uint8_t header[header_bytes];
    std::uint8_t* at = put_tag(header, "RIFF");
    at = put_u32(at, static_cast<std::uint32_t>(header_bytes - 8) + data_bytes);
    at = put_tag(at, "WAVE");
    at = put_tag(at, "fmt ");
    at = put_u32(at, 16);  // the size of the format that follows
    at = put_u16(at, 1);   // PCM
    at = put_u16(at, channels);
    at = put_u32(at, rate);
    at = put_u32(at, rate * bytes_per_frame);
    at = put_u16(at, bytes_per_frame);
    at = put_u16(at, bytes_per_sample * 8);
    at = put_tag(at, "data");
    put_u32(at, data_bytes);
    // Leaves the position at byte 44, where the first add goes on; after finish's call an add
    // would overwrite samples.
    return file_.seek(0, SEEK_SET) == 0 && file_.write(header, sizeof header);
}

bool WavFile::add(const std::int16_t* samples, std::size_t frames, std::string& error) {
    // Subtracting cannot wrap, since frames_ never passes the limit, whereas the sum of both
    // counts could.
    if (frames > max_wav_frames - frames_) {
        error = std::strerror(EFBIG);
        return false;
    }
    std::uint8_t bytes[frames_a_write * bytes_per_frame];
    while (frames > 0) {
        const std::size_t some = frames < frames_a_write ? frames : frames_a_write;
        std::uint8_t* at = bytes;
        for (std::size_t i = 0; i < some * channels; ++i) {
            // The cast keeps a negative sample's bits: -2 becomes 0xfffe, stored as fe ff.
            at = put_u16(at, static_cast<std::uint16_t>(samples[i]));
        }
        if (!file_.write(bytes, static_cast<std::size_t>(at - bytes))) {
            return failed(error);
        }
        samples += some * channels;
        frames -= some;
        // Counts a chunk only once it is written.
        frames_ += some;
    }
    return true;
}

bool WavFile::finish(std::string& error) {
    if (!write_header(frames_)) {
        return failed(error);
    }
    return file_.keep(error);
}

bool WavFile::failed(std::string& error) {
    error = file_.failure().empty() ? std::strerror(EIO) : file_.failure();
    return false;
}

}  // namespace avilo::tool
