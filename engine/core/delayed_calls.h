#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

/// One-shot delayed calls of named operations on components (game time). A call whose component is
/// gone by then is dropped.
class DelayedCalls {
public:
    void add(Component& owner, std::string name, double due, std::function<void()> action);
    void cancel(const Component& owner);
    void cancel(const Component& owner, std::string_view name);
    bool pending(const Component& owner, std::string_view name) const;
    /// Runs, in due order (then in the order added), every call due at `now`.
    void run(double now);
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        const Component* owner;
        std::weak_ptr<Component> life;
        std::string name;
        double due;
        std::uint64_t order;
        std::function<void()> action;
        bool cancelled = false; // cancelled or already run
    };
    std::vector<std::shared_ptr<Call>> calls_;
    std::vector<std::shared_ptr<Call>> spare_; // the due list's storage, kept between runs
    std::uint64_t nextOrder_ = 0;
};

} // namespace engine
