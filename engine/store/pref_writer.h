#pragma once

#include "engine/store/pref_database.h"
#include "engine/store/pref_value.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {

/// Persists store writes on a background thread: coalesces them and commits each batch in one
/// transaction. A commit that fails keeps its writes queued and is tried again, sooner for a lock held
/// elsewhere, every few seconds for a lasting fault (read-only, full disk), until it goes through.
class PrefWriter {
public:
    /// Starts the thread that writes to `database`.
    explicit PrefWriter(std::unique_ptr<PrefDatabase> database);
    /// A writer for a file that could not be opened for writing at start (locked elsewhere, a full disk),
    /// which has said so: each commit opens it first, and commits fail until that succeeds.
    explicit PrefWriter(std::filesystem::path file);
    /// Commits what is queued (giving up if that fails), then stops the thread and closes the database.
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    /// Queues a write; a later write of the same key replaces it.
    void enqueue(std::string_view key, const PrefValue& value);
    /// Blocks until everything queued before the call is committed: true. False once a commit tried
    /// after the call has failed with a lasting fault, or two have failed on a lock held elsewhere.
    bool flush();
    /// Commits what is queued without the batching delay, and returns at once.
    void commitSoon();
    /// True while commits fail with a lasting fault: the progress is in memory only until one succeeds.
    bool failed() const { return failed_.load(); }

    /// The first wait before a failed commit is tried again, doubled after each failure up to the last.
    static constexpr std::chrono::milliseconds kFirstRetry{100};
    static constexpr std::chrono::milliseconds kLastRetry{5000};

private:
    void run();
#ifdef CURBSIDE_WEB
    /// Schedules a commit on the page's event loop in `delayMs`, unless one is scheduled.
    void schedule(double delayMs);
#endif
    /// Opens the file if that has not succeeded yet, then writes the batch; logs how long it took.
    PrefDatabase::Written commit(const PrefMap& batch, std::string& error);
    /// Records how a commit ended and says so in the log when that changes.
    void settle(PrefDatabase::Written result, const std::string& error);

    std::filesystem::path file_;
    std::unique_ptr<PrefDatabase> database_; // null until the file opens
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    PrefMap pending_;
    std::uint64_t queuedCount_ = 0;  // writes queued so far
    std::uint64_t settledCount_ = 0; // writes committed so far
    std::uint64_t busyFailures_ = 0; // commits failed on a lock held elsewhere, so far
    std::uint64_t lastingFailures_ = 0;
    std::uint64_t flushCalls_ = 0;
    int flushWaiters_ = 0;
    bool hurry_ = false; // commit the next batch without waiting for more writes
    bool stopping_ = false;
    bool busySaid_ = false; // the log says the file is locked elsewhere
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

} // namespace engine
