#include "platform/sample_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace avilo::platform {
namespace {

// Frame n holds n + 1 on the left and -(n + 1) on the right, so that a frame out of its place, a
// torn frame and the ears swapped all show.
void fill_frames(std::int16_t* out, std::uint64_t first, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>((first + i) % 32000 + 1);
        out[2 * i] = value;
        out[2 * i + 1] = static_cast<std::int16_t>(-value);
    }
}

// The first frame from first on that out does not hold in its place, or frames when all do.
std::size_t first_wrong_frame(const std::int16_t* out, std::uint64_t first, std::size_t frames) {
    std::vector<std::int16_t> expected(frames * 2);
    fill_frames(expected.data(), first, frames);
    for (std::size_t i = 0; i < frames; ++i) {
        if (out[2 * i] != expected[2 * i] || out[2 * i + 1] != expected[2 * i + 1]) {
            return i;
        }
    }
    return frames;
}

TEST(SampleRingTest, FramesComeOutInOrderAndWhatHasNoRoomIsRefused) {
    struct Op {
        char what;           // w: write, r: read
        std::size_t frames;  // asked for
        std::size_t done;    // written or read
    };
    struct Case {
        const char* name;
        std::size_t capacity;
        std::vector<Op> ops;
        std::size_t size_after;  // frames held at the end
    };
    const Case cases[] = {
        {"empty: a read gives nothing", 8, {{'r', 4, 0}}, 0},
        {"a write and a read of the same frames", 8, {{'w', 5, 5}, {'r', 5, 5}}, 0},
        {"a read asks for more than is there", 8, {{'w', 3, 3}, {'r', 8, 3}}, 0},
        {"a full ring refuses what has no room", 8, {{'w', 6, 6}, {'w', 6, 2}, {'w', 1, 0}}, 8},
        {"room comes back as frames are read", 8, {{'w', 8, 8}, {'r', 3, 3}, {'w', 5, 3}}, 8},
        {"writes and reads wrap round the end", 5, {{'w', 4, 4}, {'r', 3, 3}, {'w', 4, 4}, {'r', 2, 2}, {'w', 2, 2},
                                                    {'r', 6, 5}, {'w', 5, 5}, {'r', 5, 5}}, 0},
        {"a read in parts across the wrap", 4, {{'w', 3, 3}, {'r', 2, 2}, {'w', 3, 3}, {'r', 1, 1}, {'r', 1, 1},
                                                {'r', 1, 1}, {'r', 1, 1}}, 0},
        {"a ring of one frame", 1, {{'w', 2, 1}, {'r', 2, 1}, {'w', 1, 1}, {'r', 1, 1}}, 0},
        {"nothing asked, nothing done", 4, {{'w', 0, 0}, {'r', 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleRing ring(c.capacity);
        ASSERT_EQ(ring.capacity(), c.capacity);
        std::uint64_t written = 0;
        std::uint64_t read = 0;
        for (const Op& op : c.ops) {
            std::vector<std::int16_t> buffer(op.frames * 2 + 2, 0);
            if (op.what == 'w') {
                fill_frames(buffer.data(), written, op.frames);
                EXPECT_EQ(ring.write(buffer.data(), op.frames), op.done);
                written += op.done;
            } else {
                const std::size_t got = ring.read(buffer.data(), op.frames);
                EXPECT_EQ(got, op.done);
                EXPECT_EQ(first_wrong_frame(buffer.data(), read, got), got);
                EXPECT_EQ(buffer[got * 2], 0) << "a read writes no further than the frames it gives";
                read += got;
            }
            EXPECT_EQ(ring.size(), written - read);
        }
        EXPECT_EQ(ring.size(), c.size_after);
    }
}

// The tick and the audio callback at once: a writer thread puts a count of frames in chunks of
// changing sizes, retrying what has no room, while this thread reads chunks of other sizes.
// Every frame comes out once, in order and whole; under ThreadSanitizer no access races.
TEST(SampleRingTest, AWriterAndAReaderOnTwoThreadsPassEveryFrameInOrder) {
    constexpr std::uint64_t total = 400000;
    constexpr std::size_t capacity = 1000;  // not a power of two, so the wrap falls anywhere
    SampleRing ring(capacity);
    std::atomic<bool> writer_done{false};
    std::thread writer([&] {
        std::vector<std::int16_t> chunk(2 * 700);
        std::uint64_t written = 0;
        std::uint32_t state = 12345;
        while (written < total) {
            state = state * 1103515245u + 12345u;
            const std::size_t wanted = std::min<std::uint64_t>(state % 700 + 1, total - written);
            fill_frames(chunk.data(), written, wanted);
            const std::size_t put = ring.write(chunk.data(), wanted);
            written += put;
            if (put == 0) {
                std::this_thread::yield();
            }
        }
        writer_done = true;
    });
    std::vector<std::int16_t> chunk(2 * 513);
    std::uint64_t read = 0;
    std::size_t wrong = 0;
    std::uint32_t state = 777;
    while (read < total && wrong == 0) {
        state = state * 1103515245u + 12345u;
        const std::size_t got = ring.read(chunk.data(), state % 513 + 1);
        EXPECT_LE(ring.size(), capacity);
        if (first_wrong_frame(chunk.data(), read, got) != got) {
            ++wrong;
        }
        read += got;
        if (got == 0) {
            std::this_thread::yield();
        }
    }
    writer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(read, total);
    EXPECT_TRUE(writer_done);
    EXPECT_EQ(ring.size(), 0u);
}

}  // namespace
}  // namespace avilo::platform
