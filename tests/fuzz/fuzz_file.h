#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace avilo::fuzz {

// The fuzz input written to a file of this process's own, since the readers under test open
// files by name. Workers run as separate processes, so the process id keeps them apart; the
// file lives in memory-backed /dev/shm when there is one.
// The file is removed when the process ends normally.
class InputFile {
public:
    explicit InputFile(const char* suffix) {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path_ = std::string(folder) + "/avilo_fuzz_" + std::to_string(getpid()) + suffix;
    }
    ~InputFile() { std::remove(path_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void write_input_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror("fuzz: cannot write the input file");
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, file) != size) {
        std::perror("fuzz: cannot write the input file");
        std::abort();
    }
    std::fclose(file);
}

// Ends the run as a finding when a property of the program does not hold.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace avilo::fuzz
