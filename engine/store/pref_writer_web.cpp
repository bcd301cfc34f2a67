// The browser's writer: no thread. Writes are batched as on the desktop and committed from a timer of
// the page's event loop, or at once on a flush or a commitSoon (pause, focus loss, page hidden).
#include "engine/core/log.h"
#include "engine/store/pref_writer.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

namespace engine {
namespace {

// How long a write waits for more to join the same commit, unless flushed.
constexpr double batchWindowMs = 100;

long timer = 0;

} // namespace

PrefWriter::PrefWriter(std::unique_ptr<PrefDatabase> database)
    : file_(database->file()), database_(std::move(database)) {}

PrefWriter::PrefWriter(std::filesystem::path file) : file_(std::move(file)), failed_(true) {}

PrefWriter::~PrefWriter() {
    if (!flush()) {
        log::error("progress store: the last writes could not be saved");
    }
    if (hurry_) {
        emscripten_clear_timeout(timer);
    }
}

void PrefWriter::enqueue(std::string_view key, const PrefValue& value) {
    pending_.insert_or_assign(std::string(key), value);
    ++queuedCount_;
    schedule(batchWindowMs);
}

bool PrefWriter::flush() {
    run();
    return !failed_.load();
}

void PrefWriter::commitSoon() {
    run();
}

// `hurry_` marks a commit already scheduled.
void PrefWriter::schedule(double delayMs) {
    if (!hurry_) {
        hurry_ = true;
        timer = emscripten_set_timeout([](void* writer) { static_cast<PrefWriter*>(writer)->run(); }, delayMs,
                                       this);
    }
}

PrefDatabase::Written PrefWriter::commit(const PrefMap& batch, std::string& error) {
    if (!database_ && !(database_ = PrefDatabase::reopen(file_, error))) {
        return PrefDatabase::Written::Failed;
    }
    const double began = emscripten_get_now();
    const PrefDatabase::Written result = database_->write(batch, error);
    log::debug("progress store: a commit of " + std::to_string(batch.size()) + " values took " +
               std::to_string(emscripten_get_now() - began) + " ms");
    return result;
}

// A refused write (the storage quota) keeps its batch queued and is tried again every few seconds.
void PrefWriter::run() {
    if (hurry_) {
        emscripten_clear_timeout(timer);
        hurry_ = false;
    }
    if (pending_.empty()) {
        return;
    }
    std::string error;
    if (commit(pending_, error) == PrefDatabase::Written::Done) {
        pending_.clear();
        settledCount_ = queuedCount_;
        if (failed_.exchange(false)) {
            log::info("progress is saved to " + file_.string() + " again");
        }
        return;
    }
    ++lastingFailures_;
    if (!failed_.exchange(true)) {
        log::error("cannot save progress to " + file_.string() + ": " + error +
                   "; progress is kept in memory and saved once the storage takes it again");
    }
    schedule(static_cast<double>(kLastRetry.count()));
}

} // namespace engine
