#include "engine/core/delayed_calls.h"

#include "engine/core/component.h"

#include <algorithm>
#include <utility>

namespace engine {

void DelayedCalls::add(Component& owner, std::string name, double due, std::function<void()> action) {
    // The raw pointer serves only for comparison; the weak pointer tells whether the owner still
    // lives.
    calls_.push_back(std::make_shared<Call>(
        Call{&owner, owner.weak_from_this(), std::move(name), due, nextOrder_++, std::move(action)}));
}

void DelayedCalls::cancel(const Component& owner) {
    for (auto& c : calls_) {
        if (c->owner == &owner) {
            c->cancelled = true;
        }
    }
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
    for (auto& c : calls_) {
        if (c->owner == &owner && c->name == name) {
            c->cancelled = true;
        }
    }
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const std::shared_ptr<Call>& c) {
        return c->owner == &owner && c->name == name && !c->cancelled;
    });
}

void DelayedCalls::run(double now) {
    // The batch is fixed before any action runs; actions may add calls (they wait for a later run)
    // or cancel calls of this batch that have not run yet.
    // The kept list serves the batch; a run from inside an action starts on an empty one of its own.
    std::vector<std::shared_ptr<Call>> due = std::move(spare_);
    due.clear();
    for (const auto& c : calls_) {
        if (!c->cancelled && c->due <= now + 1e-9) {
            due.push_back(c);
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (const auto& c : due) {
        if (c->cancelled) {
            continue;
        }
        c->cancelled = true;
        if (!c->life.expired()) {
            c->action();
        }
    }
    std::erase_if(calls_, [](const std::shared_ptr<Call>& c) { return c->cancelled || c->life.expired(); });
    due.clear();
    spare_ = std::move(due);
}

} // namespace engine
