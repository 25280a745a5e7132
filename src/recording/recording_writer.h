#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "recording/record_queue.h"

namespace avilo {

// Writes a recording to its file on a thread of its own. The tick hands each record over through
// a bounded queue, which neither allocates nor waits; the writer wakes every poll_ms, formats the
// records that came, appends them to the file and hands them to the system, so that a crash of
// the program loses at most that much of the recording. The file is made anew (never an existing
// one), so no other file can be harmed, and holds only whole lines: a write that the disk cuts
// short is cut back to the last whole line and the writer stops, so that the file reads as a
// recording that stopped between two records. While it is written the file is locked (flock), so
// that another program's clean-up of old flights leaves it alone.
class RecordingWriterBase {
public:
    static constexpr int poll_ms = 100;

    // A write that failed, with its reason; empty while all went well. Safe from any thread.
    std::string failure() const;
    // Whether a write failed, for the tick: it neither locks nor copies.
    bool failed() const { return failed_.load(std::memory_order_acquire); }

    // Waits until every record handed over before the call is in the file (at once when the
    // writer is not running). Not from the thread that hands the records over while it waits
    // on that thread.
    void flush();

protected:
    RecordingWriterBase() = default;
    ~RecordingWriterBase();

    // Makes the file, readable by the user alone, with its folder, locks it and writes the header;
    // 0 then, else the number of the error (EEXIST when the name is taken) and its reason in
    // error. A failure of the file before goes with it.
    int open_file(const std::string& path, const std::string& header, std::string& error);
    // Starts the thread that calls drain every poll_ms until stop, and once more at stop.
    void start(void (*drain)(RecordingWriterBase&));
    void stop();
    // Appends text, whole lines, to the file in one write; 0, or the number of the error, which is
    // kept with its reason: the file is cut back to its last whole line, and later text is dropped.
    int append(const std::string& text);

private:
    void fail(const std::string& reason);

    int file_ = -1;
    std::size_t whole_ = 0;       // the writer thread's: the file's bytes, all of them whole lines
    std::atomic<bool> failed_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    bool stopping_ = false;       // guarded by mutex_
    bool running_ = false;        // guarded by mutex_: the thread drains
    unsigned long flush_wanted_ = 0;  // guarded by mutex_
    unsigned long flush_done_ = 0;    // guarded by mutex_
    mutable std::mutex failure_mutex_;
    std::string failure_;         // guarded by failure_mutex_
};

template <class Record, std::size_t Capacity>
class RecordingWriter final : public RecordingWriterBase {
public:
    // Appends the text of one record to out.
    using Format = void (*)(const Record& record, std::string& out);

    explicit RecordingWriter(Format format) : format_(format) { text_.reserve(1 << 16); }
    ~RecordingWriter() { close(); }
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // 0 once the file is made and the writer runs, else as open_file.
    int open(const std::string& path, const std::string& header, std::string& error) {
        const int failed = open_file(path, header, error);
        if (failed == 0) {
            start(&drain_records);
        }
        return failed;
    }

    // For the tick: false when the queue is full, and the record is not taken.
    bool push(const Record& record) { return queue_.push(record); }

    // Writes what is left and closes the file; the writer may then open another.
    void close() { stop(); }

private:
    static void drain_records(RecordingWriterBase& base) {
        auto& self = static_cast<RecordingWriter&>(base);
        self.text_.clear();
        Record record;
        while (self.queue_.pop(record)) {
            self.format_(record, self.text_);
        }
        if (!self.text_.empty()) {
            self.append(self.text_);
        }
    }

    Format format_;
    RecordQueue<Record, Capacity> queue_;
    std::string text_;  // the writer thread's
};

}  // namespace avilo
