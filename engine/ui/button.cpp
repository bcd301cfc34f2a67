/*
 * Turns pointer events into a pressed state, a tint and a click that runs the registered actions.
 * State changes end in applyTint(), which derives the colour from the two flags.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {

ClickEvent::Id ClickEvent::addListener(std::function<void()> action) {
    // Ids only grow, so the id of a removed listener does not come to name a later one.
    const Id id = next_++;
    listeners_.push_back({id, std::move(action)});
    return id;
}

void ClickEvent::removeListener(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ClickEvent::removeAllListeners() {
    listeners_.clear();
}

void ClickEvent::invoke() {
    // A copy, so that actions may change the list while it runs.
    const std::vector<Listener> current = listeners_;
    // An action removed by an earlier one still runs in this pass; one added waits for the next.
    for (const Listener& l : current) {
        if (l.action) {
            l.action();
        }
    }
}

void Button::awake() {
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(gameObject().getComponent<Graphic>());
    }
}

void Button::onEnable() {
    applyTint();
}

void Button::onDisable() {
    // A button disabled while held must not come back looking pressed.
    pressed_ = false;
    applyTint();
}

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) {
        pressed_ = false;
    }
    applyTint();
}

void Button::applyTint() {
    if (Graphic* g = targetGraphic.get()) {
        // Disabled wins over pressed.
        g->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
    }
}

void Button::onPointerDown(const PointerEventData&) {
    if (interactable_) {
        pressed_ = true;
        applyTint();
    }
}

void Button::onPointerUp(const PointerEventData&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEventData&) {
    if (interactable_ && isActiveAndEnabled()) {
        onClick.invoke();
    }
}

} // namespace engine
