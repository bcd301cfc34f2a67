#pragma once

#include <cassert>
#include <memory>

namespace engine {

/// A weak handle to a scene object, a component or a transform. It reads as empty once its target
/// has been destroyed (at the end of the frame in which destruction was requested), so it never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& target) : target_(target) {}
    /// Any object that the scene owns: a GameObject, a Transform or a Component.
    Ref(T& target) : target_(sharedOf(target)) {}
    Ref(T* target) : target_(target ? sharedOf(*target) : std::shared_ptr<T>{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()) {}

    /// The target, or null when it no longer exists. Valid until the end of the current frame.
    T* get() const { return target_.lock().get(); }
    explicit operator bool() const { return !target_.expired(); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> target_;
};

} // namespace engine
