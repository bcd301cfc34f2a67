#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace engine {

/// A list of actions run by a click, added and removed by the id `addListener` returns.
class ClickEvent {
public:
    using Id = int;
    Id addListener(std::function<void()> action);
    void removeListener(Id id);
    void removeAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }
    /// Runs every action in the order added (actions may add or remove listeners meanwhile).
    void invoke();

private:
    struct Listener {
        Id id;
        std::function<void()> action;
    };
    std::vector<Listener> listeners_;
    Id next_ = 1;
};

/// A pressable canvas element: a click on it runs `onClick` while it is interactable. Its target
/// graphic (its own graphic by default) is tinted for the normal, pressed and disabled states.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    ClickEvent onClick;
    Ref<Graphic> targetGraphic;
    Color normalColor{};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool pressed() const { return pressed_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;
    void onPointerClick(const PointerEventData& event) override;

private:
    void applyTint();
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine
