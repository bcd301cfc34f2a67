// The browser's writer: no thread. Writes are batched as on the desktop and committed from a timer of
// the page's event loop, or at once on a flush or a commitSoon (pause, focus loss, page hidden).
#include "engine/core/log.h"
#include "engine/store/pref_writer.h"

#include <emscripten/eventloop.h>

namespace engine {
namespace {

// How long a write waits for more to join the same commit, unless flushed.
constexpr double batchWindowMs = 100;

long timer = 0;

} // namespace

PrefWriter::PrefWriter(std::unique_ptr<PrefDatabase> database) : database_(std::move(database)) {}

PrefWriter::~PrefWriter() {
    flush();
}

void PrefWriter::enqueue(std::string_view key, const PrefValue& value) {
    if (failed_.load()) {
        return;
    }
    pending_.insert_or_assign(std::string(key), value);
    ++queuedCount_;
    if (!hurry_) {
        // `hurry_` marks a commit already scheduled.
        hurry_ = true;
        timer = emscripten_set_timeout([](void* writer) { static_cast<PrefWriter*>(writer)->run(); },
                                       batchWindowMs, this);
    }
}

void PrefWriter::flush() {
    run();
}

void PrefWriter::commitSoon() {
    run();
}

void PrefWriter::run() {
    if (hurry_) {
        emscripten_clear_timeout(timer);
        hurry_ = false;
    }
    if (pending_.empty()) {
        return;
    }
    PrefMap batch;
    batch.swap(pending_);
    std::string error;
    if (!failed_.load() && !database_->write(batch, error)) {
        failed_.store(true);
        log::error("cannot save progress to " + database_->file().string() + ": " + error +
                   "; progress is kept in memory only from now on");
    }
    settledCount_ = queuedCount_;
}

} // namespace engine
