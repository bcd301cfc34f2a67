/*
 * Advances animations over time and maps elapsed seconds to values. Tweens::update() gives each
 * playing tween its new elapsed time through goTo(), which strips the delay, folds the rest into
 * one loop and passes that local time to applyAt(). A sequence is itself a tween whose applyAt()
 * calls goTo() on its children, so only the sequence belongs in the Tweens list. Kill, pause and
 * completion are flags; entries leave the list at the end of an update.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

float evaluateEase(Ease ease, float t) {
    // Input is clamped, the result is not: InBack at t = 0.5 gives about -0.09, so a setter must
    // accept values slightly outside its start and end.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f; // the classic Back overshoot
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f
                   ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                   : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    return t;
}

// Zero loops count as one. With delay 1, duration 2 and 3 loops the result is 7.
float Tween::totalDuration() const {
    if (loops < 0) {
        return -1;
    }
    return delay + duration() * static_cast<float>(std::max(loops, 1));
}

bool Tween::isAlive() const {
    return !killed && !complete_;
}

void Tween::goTo(float elapsed) {
    elapsed_ = elapsed;
    const float t = elapsed - delay;
    // During the delay nothing is applied and begin() is held back, so the start value is the one
    // found when the delay ends.
    if (t < 0) {
        return;
    }
    // Start values are captured once; later loops and rewinds by a sequence reuse them.
    if (!begun_) {
        begun_ = true;
        begin();
    }
    const float d = duration();
    const int count = loops == 0 ? 1 : loops;
    // A negative count never gets here and so runs forever. A finite tween of zero duration
    // completes on its first call past the delay.
    if (count > 0 && t >= d * static_cast<float>(count)) {
        // An even number of yoyo loops finishes on a backward pass, so the final value is the
        // start.
        const bool endsAtStart = loopType == LoopType::Yoyo && count % 2 == 0;
        applyAt(endsAtStart ? 0 : d);
        // The final value is applied before the callback runs, and the flag is set first, so a
        // repeated goTo() past the end applies the value again but does not fire again.
        if (!complete_) {
            complete_ = true;
            if (onComplete) {
                onComplete();
            }
        }
        return;
    }
    // Only endless tweens reach this with no duration; returning here avoids dividing by zero.
    if (d <= 0) {
        applyAt(0);
        return;
    }
    // With d = 2 and t = 2.5, cycle is 1 and local is 0.5; yoyo mirrors that odd cycle to 1.5.
    const float cycle = std::floor(t / d);
    float local = t - cycle * d;
    if (loopType == LoopType::Yoyo && static_cast<long>(cycle) % 2 == 1) {
        local = d - local;
    }
    applyAt(local);
}

// The child's length is read now, so a delay or loop count changed later does not stretch the
// sequence. An endless child is counted as its delay plus one loop.
Sequence& Sequence::insert(float at, std::shared_ptr<Tween> tween) {
    float total = tween->totalDuration();
    if (total < 0) {
        total = tween->delay + tween->duration();
    }
    items_.push_back({at, std::move(tween), nullptr});
    lastStart_ = at;
    duration_ = std::max(duration_, at + total);
    return *this;
}

// Starts at the end of the whole timeline, which may lie after the last added tween if an earlier
// one runs longer or an interval follows.
Sequence& Sequence::append(std::shared_ptr<Tween> tween) {
    return insert(duration_, std::move(tween));
}

Sequence& Sequence::join(std::shared_ptr<Tween> tween) {
    float start = lastStart_;
    return insert(start, std::move(tween));
}

// The last start is left alone, so a join() after an interval still lines up with the previous
// tween.
Sequence& Sequence::appendInterval(float seconds) {
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    for (auto& item : items_) {
        item.start += seconds;
    }
    lastStart_ += seconds;
    duration_ += seconds;
    return *this;
}

// Takes no time and does not move the last start, so join() still refers to the last tween.
Sequence& Sequence::appendCallback(std::function<void()> callback) {
    items_.push_back({duration_, nullptr, std::move(callback)});
    return *this;
}

void Sequence::applyAt(float t) {
    if (loopType == LoopType::Restart && t < lastT_) {
        lastT_ = -1; // a new loop: callbacks fire again
    }
    for (auto& item : items_) {
        if (item.callback) {
            // Fires only when time moves forward across the start. The initial lastT_ of -1 lets a
            // callback at 0 fire on the first pass; backward yoyo passes fire none.
            if (lastT_ < item.start && item.start <= t) {
                item.callback();
            }
            continue;
        }
        // Items not reached yet keep their values, so chained tweens of one property do not fight.
        const float local = t - item.start;
        if (local < 0) {
            continue;
        }
        float total = item.tween->totalDuration();
        if (total < 0) {
            total = item.tween->delay + item.tween->duration();
        }
        const float clamped = std::min(local, total);
        // A finished child stays clamped at its total, and skipping the unchanged time stops it
        // from overwriting a later tween of the same property.
        if (clamped != item.lastT) {
            item.lastT = clamped;
            item.tween->goTo(clamped);
        }
    }
    lastT_ = t;
}

// One lost target ends the whole sequence, since update() kills any tween that reports false.
bool Sequence::targetAlive() const {
    return std::all_of(items_.begin(), items_.end(),
                       [](const Item& item) { return !item.tween || item.tween->targetAlive(); });
}

// Like the other setters, does nothing on an empty handle and returns the handle for chaining.
TweenHandle& TweenHandle::setEase(Ease ease) {
    if (tween_) {
        tween_->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (tween_) {
        tween_->delay = seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (tween_) {
        tween_->loops = count;
        tween_->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::setId(std::string id) {
    if (tween_) {
        tween_->id = std::move(id);
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> action) {
    if (tween_) {
        tween_->onComplete = std::move(action);
    }
    return *this;
}

void TweenHandle::pause() {
    if (tween_) {
        tween_->paused = true;
    }
}

void TweenHandle::play() {
    if (tween_) {
        tween_->paused = false;
    }
}

// Only sets the flag: the completion action does not run, and the list entry goes at the end of
// the next update.
void TweenHandle::kill() {
    if (tween_) {
        tween_->killed = true;
    }
}

bool TweenHandle::active() const {
    return tween_ && tween_->isAlive();
}

// Pass a tween once only: a second entry would advance it twice per update.
TweenHandle Tweens::play(std::shared_ptr<Tween> tween) {
    tweens_.push_back(tween);
    return TweenHandle{std::move(tween)};
}

TweenHandle Tweens::timer(float seconds, std::function<void()> action) {
    auto t = std::make_shared<TimerTween>(seconds);
    t->ease = Ease::Linear;
    t->onComplete = std::move(action);
    return play(std::move(t));
}

// The sequence is listed at once, so fill it before the next update; while empty its duration is 0
// and that update would complete and drop it.
std::shared_ptr<Sequence> Tweens::sequence() {
    auto s = std::make_shared<Sequence>();
    s->ease = Ease::Linear;
    tweens_.push_back(s);
    return s;
}

// Acts on every listed tween with this id, but not on children inside a sequence. The list itself
// is not changed, so a callback may call this during update().
void Tweens::kill(std::string_view id) {
    for (auto& t : tweens_) {
        if (t->id == id) {
            t->killed = true;
        }
    }
}

void Tweens::pause(std::string_view id) {
    for (auto& t : tweens_) {
        if (t->id == id) {
            t->paused = true;
        }
    }
}

void Tweens::play(std::string_view id) {
    for (auto& t : tweens_) {
        if (t->id == id) {
            t->paused = false;
        }
    }
}

bool Tweens::has(std::string_view id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->id == id && t->isAlive(); });
}

void Tweens::killAll() {
    for (auto& t : tweens_) {
        t->killed = true;
    }
}

void Tweens::update(float dt) {
    // Tweens started during this pass wait for the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copy keeps the tween alive and reachable if a callback starts another one and the
        // vector reallocates.
        std::shared_ptr<Tween> t = tweens_[i];
        if (!t->isAlive() || t->paused) {
            continue;
        }
        if (!t->targetAlive()) {
            t->killed = true;
            continue;
        }
        // The first update places a new tween at its start; time runs from there.
        const float elapsed = t->fresh_ ? 0.0f : t->elapsed_ + dt;
        t->fresh_ = false;
        t->goTo(elapsed);
    }
    // Erased only after the loop, so indices stay valid while callbacks run.
    std::erase_if(tweens_, [](const auto& t) { return !t->isAlive(); });
}

} // namespace engine
