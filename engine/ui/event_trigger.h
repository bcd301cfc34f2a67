/*
 * Forwards each pointer callback to the stored function of the same event, through one helper that
 * tests whether the function is set.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

#include <functional>

namespace engine {

/// Pointer events handed to plain functions (a touch area that presses and releases, say).
/// Unset functions are skipped.
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
public:
    using Handler = std::function<void(const PointerEventData&)>;
    // Leaving a function unset does not pass its event on: the class implements all four
    // interfaces, so the search up the ancestors stops here. With just pointerDown set, an enabled
    // trigger still takes drags that an enclosing scroll view would otherwise get.
    Handler pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

    void onPointerDown(const PointerEventData& event) override { call(pointerDown, event); }
    void onPointerUp(const PointerEventData& event) override { call(pointerUp, event); }
    void onPointerClick(const PointerEventData& event) override { call(pointerClick, event); }
    void onBeginDrag(const PointerEventData& event) override { call(beginDrag, event); }
    void onDrag(const PointerEventData& event) override { call(drag, event); }
    void onEndDrag(const PointerEventData& event) override { call(endDrag, event); }

private:
    static void call(const Handler& handler, const PointerEventData& event) {
        // Calling an empty std::function would throw.
        if (handler) {
            handler(event);
        }
    }
};

} // namespace engine
