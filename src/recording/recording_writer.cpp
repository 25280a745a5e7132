#include "recording/recording_writer.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avilo {
namespace {

std::string error_text(int number) { return std::error_code(number, std::generic_category()).message(); }

}  // namespace

RecordingWriterBase::~RecordingWriterBase() { stop(); }

std::string RecordingWriterBase::failure() const {
    std::lock_guard<std::mutex> lock(failure_mutex_);
    return failure_;
}

int RecordingWriterBase::open_file(const std::string& path, const std::string& header, std::string& error) {
    stop();
    {
        std::lock_guard<std::mutex> lock(failure_mutex_);
        failure_.clear();
    }
    failed_.store(false, std::memory_order_release);
    whole_ = 0;
    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, made);
        if (!made) {
            std::error_code ignored;
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        }
    }
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (file_ < 0) {
        int failed = errno;
        // A folder that could not be made says why better than the missing folder that follows:
        // its own reason (a folder without write permission), and "Not a directory" where its
        // name is taken by something else (a file, a link to nowhere).
        if (made) {
            failed = made.value() == EEXIST ? ENOTDIR : made.value();
        }
        error = error_text(failed);
        return failed;
    }
    // The clean-up of another program removes a flight only once it holds its lock, and removes
    // it before letting go. So a file that is locked already, or no longer under its name once
    // locked, is being removed: its name counts as taken, and the caller tries the next.
    bool removed = false;
    if (::flock(file_, LOCK_EX | LOCK_NB) != 0) {
        // Without locks (a file system that has none) the file is written all the same.
        removed = errno == EWOULDBLOCK;
    } else {
        struct stat opened {};
        struct stat named {};
        removed = ::fstat(file_, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
                  opened.st_ino != named.st_ino;
    }
    if (removed) {
        ::close(file_);
        file_ = -1;
        error = error_text(EEXIST);
        return EEXIST;
    }
    const int failed = append(header);
    if (failed != 0) {
        // A file without its whole header holds no recording; the open failed, not the writer.
        ::unlink(path.c_str());
        ::close(file_);
        file_ = -1;
        std::lock_guard<std::mutex> lock(failure_mutex_);
        error = failure_;
        failure_.clear();
        failed_.store(false, std::memory_order_release);
        return failed;
    }
    return 0;
}

void RecordingWriterBase::start(void (*drain)(RecordingWriterBase&)) {
    running_ = true;
    thread_ = std::thread([this, drain] {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const bool last = stopping_;
            const unsigned long wanted = flush_wanted_;
            lock.unlock();
            drain(*this);
            lock.lock();
            flush_done_ = wanted;
            flushed_.notify_all();
            if (last) {
                break;
            }
            if (!stopping_ && flush_wanted_ == wanted) {
                wake_.wait_for(lock, std::chrono::milliseconds(poll_ms));
            }
        }
        running_ = false;
        flushed_.notify_all();
    });
}

void RecordingWriterBase::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!running_) {
        return;
    }
    const unsigned long wanted = ++flush_wanted_;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return flush_done_ >= wanted || !running_; });
}

void RecordingWriterBase::stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    if (file_ >= 0) {
        ::close(file_);
        file_ = -1;
    }
}

int RecordingWriterBase::append(const std::string& text) {
    if (failed()) {
        return 0;
    }
    // One write for the whole text; only a write that the system cuts short is followed by one for
    // the rest, which then fails with the reason (a full disk, a file size limit) or goes on.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(file_, text.data() + done, text.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        const int failed = written < 0 ? errno : EIO;
        std::string reason = written < 0 ? error_text(failed) : std::string("nothing could be written");
        const std::size_t last_line = done == 0 ? std::string::npos : text.rfind('\n', done - 1);
        const std::size_t kept = whole_ + (last_line == std::string::npos ? 0 : last_line + 1);
        if (::ftruncate(file_, static_cast<off_t>(kept)) != 0) {
            reason += "; the file could not be cut back to its last whole line: " + error_text(errno);
        }
        whole_ = kept;
        fail(reason);
        return failed;
    }
    whole_ += done;
    return 0;
}

void RecordingWriterBase::fail(const std::string& reason) {
    std::lock_guard<std::mutex> lock(failure_mutex_);
    failure_ = reason;
    failed_.store(true, std::memory_order_release);
}

}  // namespace avilo
