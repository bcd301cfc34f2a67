/*
 * Runs coroutines in step with the frame clock. start takes the handle out of a Routine and runs
 * it to its first wait; each co_await stores a wake time, frame and condition in the promise, and
 * run resumes the routines for which all three are met. Finished or stopped entries are first
 * marked and then erased by collect, so the list does not shrink while it is being walked.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Returning from here leads to the final suspend point, so resume finds the coroutine done and
    // frees it.
    log::error("a routine threw an exception; it is stopped");
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
    wakeTime = scheduler->now() + wait.seconds;
    // Even a wait of zero seconds gives way until the next frame.
    wakeFrame = scheduler->frame() + 1;
    wakeCondition = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wakeTime = 0;
    wakeFrame = scheduler->frame() + 1;
    // Drops the condition of an earlier WaitUntil, which run would otherwise still test.
    wakeCondition = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    wakeTime = 0;
    wakeFrame = scheduler->frame() + 1;
    wakeCondition = std::move(wait.condition);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->handle) {
            e->handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) {
        return {};
    }
    // Must be set before the first resume, because await_transform reads the clock through it.
    h.promise().scheduler = this;
    auto entry = std::make_unique<Entry>(Entry{nextId_++, &owner, owner.weak_from_this(), h});
    // The entry is held by pointer, so this reference survives growth of the list when the routine
    // starts others.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    resume(e);
    return RoutineHandle{e.id};
}

double RoutineScheduler::now() const {
    return time_.time;
}
std::uint64_t RoutineScheduler::frame() const {
    return time_.frameCount;
}

void RoutineScheduler::resume(Entry& e) {
    // While this is set, stop only marks the entry: destroying a coroutine that is still executing
    // is undefined. The frame is freed below, once it has suspended.
    e.resuming = true;
    ++resumeDepth_;
    e.handle.resume();
    --resumeDepth_;
    e.resuming = false;
    if (e.handle.done()) {
        e.stopped = true;
    }
    if (e.stopped && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::stop(std::uint64_t id) {
    for (auto& e : entries_) {
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            // A routine that stops itself is destroyed once it has suspended.
            if (!e->resuming && e->handle) {
                e->handle.destroy();
                e->handle = {};
            }
        }
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->owner == &owner && !e->stopped) {
            stop(e->id);
        }
    }
}

bool RoutineScheduler::running(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == id && !e->stopped; });
}

void RoutineScheduler::run() {
    const double now = this->now();
    const std::uint64_t frame = this->frame();
    // Routines started during this pass have already run their first step.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) {
            continue;
        }
        // Tested before resuming, since the routine may use its destroyed owner.
        if (e.life.expired()) {
            stop(e.id);
            continue;
        }
        auto& p = e.handle.promise();
        // The small tolerance absorbs rounding: a wait until 2.0 is over at 1.9999999999.
        if (frame < p.wakeFrame || now + 1e-9 < p.wakeTime) {
            continue;
        }
        if (p.wakeCondition && !p.wakeCondition()) {
            continue;
        }
        resume(e);
    }
    collect();
}

void RoutineScheduler::collect() {
    // A run called from inside a routine must not free entries that outer calls still refer to.
    if (resumeDepth_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

} // namespace engine
