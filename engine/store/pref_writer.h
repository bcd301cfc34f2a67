#pragma once

#include "engine/store/pref_database.h"
#include "engine/store/pref_value.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {

/// Persists store writes on a background thread: coalesces them and commits each batch in one transaction.
class PrefWriter {
public:
    /// Starts the thread that writes to `database`.
    explicit PrefWriter(std::unique_ptr<PrefDatabase> database);
    /// Commits what is queued, then stops the thread and closes the database.
    ~PrefWriter();
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    /// Queues a write; a later write of the same key replaces it. Ignored once writing has failed.
    void enqueue(std::string_view key, const PrefValue& value);
    /// Blocks until everything queued before the call is committed (or writing has failed).
    void flush();
    /// Commits what is queued without the batching delay, and returns at once.
    void commitSoon();
    /// True once a commit has failed; from then on nothing more is written.
    bool failed() const { return failed_.load(); }

private:
    void run();

    std::unique_ptr<PrefDatabase> database_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    PrefMap pending_;
    std::uint64_t queuedCount_ = 0;  // writes queued so far
    std::uint64_t settledCount_ = 0; // writes committed (or given up) so far
    int flushWaiters_ = 0;
    bool hurry_ = false; // commit the next batch without waiting for more writes
    bool stopping_ = false;
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

} // namespace engine
