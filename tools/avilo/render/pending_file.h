#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace avilo::tool {

// A file that is written under a temporary name in the folder of its final name and takes
// that name only when it is whole, so a write that fails or is given up never leaves part of
// it under the name, nor spoils a file already there. A SIGHUP, SIGINT, SIGTERM or SIGXFSZ
// while it is pending removes the temporary file and then ends the tool by that signal, as it
// would have ended without it; up to max_armed_files pending files at a time are so removed
// (the tool writes a video and a sound file at most).
inline constexpr int max_armed_files = 4;

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // removes the temporary file unless it was kept
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the temporary file for path, which must name a regular file or nothing yet. False
    // with the reason in error.
    bool open(const std::string& path, std::string& error);

    // Writes all the bytes at the current offset; false after the first failure, whose reason
    // failure() then gives.
    bool write(const std::uint8_t* bytes, std::size_t size);
    // Moves the offset as lseek does and returns the new one, or -1 after a failure.
    std::int64_t seek(std::int64_t offset, int whence);
    // The size of the file so far, or -1.
    std::int64_t size();
    // The reason of the first failed write or seek; empty while there was none.
    const std::string& failure() const { return failure_; }

    // Flushes the file to the disk and renames it to its final name. False with the reason in
    // error, and the temporary file removed.
    bool keep(std::string& error);

private:
    bool fail(int code);
    void discard();
    void disarm();  // a signal no longer removes the temporary file

    int descriptor_ = -1;
    std::string path_;       // the final name
    std::string temporary_;  // where the file is until it is kept; empty once kept or removed
    std::string failure_;
    int armed_slot_ = -1;    // from 0 while a signal removes the temporary file
};

}  // namespace avilo::tool
