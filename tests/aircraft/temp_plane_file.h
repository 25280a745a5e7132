/*
 * Gives a test a real, uniquely named file holding chosen bytes, for code that opens planes by
 * path; path() is good only while the object lives.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace avilo::testing {

// A plane file with the given bytes in the temporary folder, removed again when it goes.
class TempPlaneFile {
public:
    explicit TempPlaneFile(std::string_view bytes) {
        // mkstemp replaces the six X's in this string, so afterwards it holds the name of the
        // created file.
        std::string pattern = (std::filesystem::temp_directory_path() / "avilo_plane_XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            std::abort();
        }
        std::size_t written = 0;
        // write may take fewer bytes than asked, so the rest is offered again; empty input leaves
        // an empty file.
        while (written < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) {
                std::abort();
            }
            written += static_cast<std::size_t>(n);
        }
        close(fd);
        path_ = pattern;
    }
    ~TempPlaneFile() { std::filesystem::remove(path_); }
    TempPlaneFile(const TempPlaneFile&) = delete;
    TempPlaneFile& operator=(const TempPlaneFile&) = delete;

    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

}  // namespace avilo::testing
