#include "engine/store/pref_writer.h"

#include "engine/core/log.h"

#include <chrono>

namespace engine {
namespace {

// How long the writer waits after a write for more to join the same transaction, unless flushed.
constexpr auto batchWindow = std::chrono::milliseconds(100);

} // namespace

PrefWriter::PrefWriter(std::unique_ptr<PrefDatabase> database)
    : database_(std::move(database)), thread_([this] { run(); }) {}

PrefWriter::~PrefWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void PrefWriter::enqueue(std::string_view key, const PrefValue& value) {
    if (failed_.load()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(key);
        if (it != pending_.end()) {
            it->second = value;
        } else {
            pending_.emplace(std::string(key), value);
        }
        ++queuedCount_;
    }
    wake_.notify_one();
}

void PrefWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queuedCount_;
    ++flushWaiters_;
    wake_.notify_one();
    settled_.wait(lock, [&] { return settledCount_ >= target; });
    --flushWaiters_;
}

void PrefWriter::commitSoon() {
    {
        std::lock_guard lock(mutex_);
        hurry_ = !pending_.empty();
    }
    wake_.notify_one();
}

void PrefWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) {
            return; // stopping with nothing left
        }
        wake_.wait_for(lock, batchWindow, [&] { return stopping_ || flushWaiters_ > 0 || hurry_; });
        hurry_ = false;
        PrefMap batch;
        batch.swap(pending_);
        const std::uint64_t covered = queuedCount_;
        lock.unlock();

        std::string error;
        if (!failed_.load() && !database_->write(batch, error)) {
            failed_.store(true);
            log::error("cannot save progress to " + database_->file().string() + ": " + error +
                       "; progress is kept in memory only from now on");
        }

        lock.lock();
        if (failed_.load()) {
            // Writes queued during the failed commit are given up too: a flush waiting for them
            // must return, not wait for a commit that never comes.
            pending_.clear();
            settledCount_ = queuedCount_;
        } else {
            settledCount_ = covered;
        }
        settled_.notify_all();
    }
}

} // namespace engine
