#include "recording/recording_writer.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace avilo {

RecordingWriterBase::~RecordingWriterBase() { stop(); }

std::string RecordingWriterBase::failure() const {
    std::lock_guard<std::mutex> lock(failure_mutex_);
    return failure_;
}

bool RecordingWriterBase::open_file(const std::string& path, const std::string& header, std::string& error) {
    stop();
    {
        std::lock_guard<std::mutex> lock(failure_mutex_);
        failure_.clear();
    }
    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, made);
        if (!made) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, made);
        }
    }
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (file_ < 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    append(header);
    const std::string failed = failure();
    if (!failed.empty()) {
        error = failed;
        ::close(file_);
        file_ = -1;
        return false;
    }
    return true;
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

void RecordingWriterBase::append(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(failure_mutex_);
        if (!failure_.empty()) {
            return;
        }
    }
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(file_, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            std::lock_guard<std::mutex> lock(failure_mutex_);
            failure_ = written < 0 ? std::error_code(errno, std::generic_category()).message() : "nothing could be written";
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace avilo
