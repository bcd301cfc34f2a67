#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct Time;

/// Waits this many seconds of game time: `co_await WaitSeconds{2.0f};`
struct WaitSeconds {
    float seconds;
};
/// Waits until the next frame: `co_await NextFrame{};`
struct NextFrame {};
/// Waits until the condition holds, checked once per frame: `co_await WaitUntil{[&] { return done; }};`
/// GCC 12 destroys a temporary awaited operand twice when its lambda owns a non-trivial capture (a
/// shared_ptr, a string): capture plain pointers or references only.
struct WaitUntil {
    std::function<bool()> condition;
};

/// A stepwise routine: a coroutine that waits between its steps. Write it as a member function
/// returning Routine and start it with Component::startRoutine; it then belongs to that component.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double wakeTime = 0;
        std::uint64_t wakeFrame = 0;
        std::function<bool()> wakeCondition;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil wait);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over to its new owner.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Identifies a started routine so that it can be stopped; stopping a finished one does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    std::uint64_t id_ = 0;
};

/// Runs the routines of one World once per frame, after the components' updates.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Takes the routine over for `owner` and runs it up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(std::uint64_t id);
    void stopAll(const Component& owner);
    bool running(std::uint64_t id) const;
    /// Resumes every routine whose wait is over at the current time and frame.
    void run();
    std::size_t size() const { return entries_.size(); }

    double now() const;
    std::uint64_t frame() const;

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        std::weak_ptr<Component> life;
        Routine::Handle handle;
        bool stopped = false;
        bool resuming = false;
    };
    void resume(Entry& entry);
    void collect();

    std::vector<std::unique_ptr<Entry>> entries_;
    const Time& time_;
    std::uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

} // namespace engine
