#pragma once

#include "engine/core/math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Easing curves. OutQuad is the default of every new tween.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack
};

/// The eased value of `t` in [0, 1]; Back curves overshoot (OutBack peaks about 1.1 near t = 0.6).
float evaluateEase(Ease ease, float t);

/// Restart jumps back to the start at each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

/// Loop count meaning "forever".
inline constexpr int kInfiniteLoops = -1;

class Tweens;

/// A running animation: a property tween, a plain timer or a sequence of tweens.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    /// Seconds of one loop, without the delay.
    virtual float duration() const { return duration_; }
    /// Seconds from the first update to the end of the last loop, delay included (infinite: -1).
    float totalDuration() const;

    /// Places the tween at `elapsed` seconds after its delay, within its loops; fires completion
    /// once when the end is reached going forward.
    void goTo(float elapsed);
    bool isComplete() const { return complete_; }
    bool isAlive() const;

    std::string id;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    bool paused = false;
    bool killed = false;

protected:
    friend class Tweens;
    friend class Sequence;

    /// Called once when the tween first moves (after its delay): capture start values here.
    virtual void begin() {}
    /// Applies the position `t` seconds into one loop (0 to duration).
    virtual void applyAt(float t) = 0;
    /// Whether every object the tween animates still exists.
    virtual bool targetAlive() const { return true; }

    float duration_ = 0;
    float elapsed_ = 0; // seconds since the first update, delay included
    bool begun_ = false;
    bool complete_ = false;
    bool fresh_ = true; // not yet updated by Tweens
};

/// Animates one value of a target between the value it has when the tween begins and an end value.
template <class T> class PropertyTween final : public Tween {
public:
    PropertyTween(std::weak_ptr<const void> life, std::function<T()> get, std::function<void(T)> set, T end,
                  float duration)
        : life_(std::move(life)), get_(std::move(get)), set_(std::move(set)), end_(end) {
        duration_ = duration;
    }

protected:
    void begin() override { from_ = get_(); }
    void applyAt(float t) override {
        float u = duration_ > 0 ? t / duration_ : 1.0f;
        set_(lerp(from_, end_, evaluateEase(ease, u)));
    }
    bool targetAlive() const override { return !life_.expired(); }

private:
    std::weak_ptr<const void> life_;
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_;
    T from_{};
};

/// A tween that only waits: its completion action is what matters.
class TimerTween final : public Tween {
public:
    explicit TimerTween(float duration) { duration_ = duration; }

protected:
    void applyAt(float) override {}
};

/// Tweens laid out on a timeline: appended one after another, joined to the last one, or inserted
/// at a time, with intervals and callbacks between them. Loops and yoyo apply to the whole.
class Sequence final : public Tween {
public:
    Sequence& append(std::shared_ptr<Tween> tween);
    Sequence& join(std::shared_ptr<Tween> tween);
    Sequence& insert(float at, std::shared_ptr<Tween> tween);
    Sequence& appendInterval(float seconds);
    /// Puts a pause in front of everything already in the sequence.
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);

    float duration() const override { return duration_; }

protected:
    void applyAt(float t) override;
    bool targetAlive() const override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween; // null for a callback
        std::function<void()> callback;
        float lastT = -1;
    };
    std::vector<Item> items_;
    float lastStart_ = 0;
    float lastT_ = -1;
};

/// A handle on a tween for setting its options fluently; harmless once the tween is gone.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenHandle& setEase(Ease ease);
    TweenHandle& setDelay(float seconds);
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& setId(std::string id);
    TweenHandle& onComplete(std::function<void()> action);
    void pause();
    void play();
    void kill();
    /// True while the tween is running or paused (not killed and not complete).
    bool active() const;
    const std::shared_ptr<Tween>& get() const { return tween_; }

private:
    std::shared_ptr<Tween> tween_;
};

/// Runs the tweens of one World each frame, with game time.
class Tweens {
public:
    /// Starts a tween; it takes its start values at its first update after the delay.
    TweenHandle play(std::shared_ptr<Tween> tween);

    /// A tween of a float, vector or colour property; `life` is the target whose destruction kills it.
    template <class T>
    static std::shared_ptr<PropertyTween<T>> make(std::weak_ptr<const void> life, std::function<T()> get,
                                                  std::function<void(T)> set, T end, float duration) {
        return std::make_shared<PropertyTween<T>>(std::move(life), std::move(get), std::move(set), end,
                                                  duration);
    }
    template <class T>
    TweenHandle to(std::weak_ptr<const void> life, std::function<T()> get, std::function<void(T)> set, T end,
                   float duration) {
        return play(make<T>(std::move(life), std::move(get), std::move(set), end, duration));
    }
    /// A plain timer: runs its completion action after `seconds`.
    TweenHandle timer(float seconds, std::function<void()> action);
    /// A new, empty sequence that starts playing at the next update.
    std::shared_ptr<Sequence> sequence();

    void kill(std::string_view id);
    void pause(std::string_view id);
    void play(std::string_view id);
    /// True when a live tween with this id exists.
    bool has(std::string_view id) const;
    void killAll();

    /// Advances every playing tween by `dt` seconds; dead targets kill their tweens silently.
    void update(float dt);
    std::size_t size() const { return tweens_.size(); }

private:
    std::vector<std::shared_ptr<Tween>> tweens_;
};

} // namespace engine
