/*
 * Moves store writes to disk on one background thread. Callers put values in pending_ and raise
 * queuedCount_; run() swaps the map out, commits it without holding the mutex, then either
 * advances settledCount_ or puts the batch back for a retry. flush() waits on these counters, not
 * on the queue itself. mutex_ guards the queue, the counters and the plain flags, while database_
 * is used by the writer thread alone once that runs.
 */
#include "engine/store/pref_writer.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {
namespace {

// How long the writer waits after a write for more to join the same transaction, unless flushed.
constexpr auto batchWindow = std::chrono::milliseconds(100);

long long millisecondsSince(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
        .count();
}

} // namespace

// Members are built in declaration order, so file_ is read from the database before the pointer is
// moved away, and thread_, declared last, starts run() with the others ready.
PrefWriter::PrefWriter(std::unique_ptr<PrefDatabase> database)
    : file_(database->file()), database_(std::move(database)), thread_([this] { run(); }) {}

// failed_ starts true because the failed open has been logged already: settle() stays quiet on
// further lasting faults and announces the first success.
PrefWriter::PrefWriter(std::filesystem::path file)
    : file_(std::move(file)), failed_(true), thread_([this] { run(); }) {}

PrefWriter::~PrefWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        // If the flush above failed, this flag cuts the retry pause short and ends the thread
        // after a last attempt.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefWriter::enqueue(std::string_view key, const PrefValue& value) {
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(key);
        if (it != pending_.end()) {
            it->second = value;
        } else {
            pending_.emplace(std::string(key), value);
        }
        // Counts calls, not keys: three writes of one key add 3 here but leave one entry in
        // pending_.
        ++queuedCount_;
    }
    wake_.notify_one();
}

bool PrefWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queuedCount_;
    const std::uint64_t busyBefore = busyFailures_;
    const std::uint64_t lastingBefore = lastingFailures_;
    ++flushCalls_;
    ++flushWaiters_;
    wake_.notify_one();
    settled_.wait(lock, [&] {
        // With nothing outstanding this holds at once. One busy failure is tolerated: if
        // busyFailures_ was 4, the wait ends at 6.
        return settledCount_ >= target || lastingFailures_ > lastingBefore || busyFailures_ >= busyBefore + 2;
    });
    --flushWaiters_;
    return settledCount_ >= target;
}

void PrefWriter::commitSoon() {
    {
        std::lock_guard lock(mutex_);
        // Stays false for an empty queue; otherwise the flag would linger and cut short the
        // batching window of a later write.
        hurry_ = !pending_.empty();
    }
    wake_.notify_one();
}

PrefDatabase::Written PrefWriter::commit(const PrefMap& batch, std::string& error) {
    const auto began = std::chrono::steady_clock::now();
    if (!database_ && !(database_ = PrefDatabase::reopen(file_, error))) {
        return PrefDatabase::Written::Failed;
    }
    const PrefDatabase::Written result = database_->write(batch, error);
    log::debug("progress store: a commit of " + std::to_string(batch.size()) + " values took " +
               std::to_string(millisecondsSince(began)) + " ms");
    return result;
}

void PrefWriter::settle(PrefDatabase::Written result, const std::string& error) {
    const std::string file = file_.string();
    if (result == PrefDatabase::Written::Done) {
        if (failed_.load() || busySaid_) {
            log::info("progress is saved to " + file + " again");
        }
        failed_.store(false);
        busySaid_ = false;
    } else if (result == PrefDatabase::Written::Busy) {
        ++busyFailures_;
        if (!busySaid_ && !failed_.load()) {
            busySaid_ = true;
            log::warning("progress store " + file + " is locked elsewhere (" + error + "); trying again");
        }
    } else {
        ++lastingFailures_;
        if (!failed_.load()) {
            failed_.store(true);
            log::error("cannot save progress to " + file + ": " + error +
                       "; progress is kept in memory and saved once the file can be written again");
        }
    }
}

void PrefWriter::run() {
    std::unique_lock lock(mutex_);
    auto retry = kFirstRetry;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) {
            return; // stopping with nothing left
        }
        wake_.wait_for(lock, batchWindow, [&] { return stopping_ || flushWaiters_ > 0 || hurry_; });
        hurry_ = false;
        PrefMap batch;
        batch.swap(pending_);
        // Read under the same lock as the swap, so it covers this batch and earlier ones only; a
        // write queued during the commit raises queuedCount_ past it and stays unsettled.
        const std::uint64_t covered = queuedCount_;
        lock.unlock();

        std::string error;
        const PrefDatabase::Written result = commit(batch, error);

        lock.lock();
        settle(result, error);
        if (result == PrefDatabase::Written::Done) {
            settledCount_ = covered;
            retry = kFirstRetry;
            settled_.notify_all();
            // Once the writes pause, the log is emptied into the file.
            if (!wake_.wait_for(lock, batchWindow, [&] { return stopping_ || !pending_.empty(); })) {
                lock.unlock();
                const auto began = std::chrono::steady_clock::now();
                database_->checkpoint();
                log::debug("progress store: a checkpoint took " + std::to_string(millisecondsSince(began)) +
                           " ms");
                lock.lock();
            }
            continue;
        }
        // Nothing is dropped: writes queued meanwhile are newer and stay, the rest go back in the queue.
        for (auto& [key, value] : batch) {
            // These writes are not counted again: queuedCount_ included them when they were first
            // queued.
            pending_.try_emplace(key, std::move(value));
        }
        settled_.notify_all();
        if (stopping_) {
            if (!failed_.load()) { // a lasting fault has been said already
                log::error("cannot save the last progress to " + file_.string() + ": " + error);
            }
            return;
        }
        // Wait before trying again; a new flush asks for one try at once.
        const std::uint64_t flushes = flushCalls_;
        // Ordinary writes do not shorten this pause. Repeated failures wait 100, 200, 400 ms and
        // so on up to 3200, then 5000.
        wake_.wait_for(lock, retry, [&] { return stopping_ || flushCalls_ != flushes; });
        retry = std::min(retry * 2, kLastRetry);
    }
}

} // namespace engine
