/*
 * Turns raw pointer positions into handler calls for a single pointer. A press records two
 * targets, one for up and click and one for dragging; moves and the release then go to those
 * targets wherever the pointer is, until the release clears them. One event record is updated
 * throughout and passed to the handlers. Each hit test walks the canvases again, so it also brings
 * their grids up to date.
 */
#include "engine/ui/event_system.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

/// The components of `object` that implement `Handler` and run.
template <class Handler> std::vector<Handler*> handlersOn(GameObject& object) {
    // The list is complete before any handler is called, so a handler that adds components does
    // not disturb the loop over them.
    std::vector<Handler*> out;
    for (const auto& component : object.components()) {
        if (auto* h = dynamic_cast<Handler*>(component.get()); h && component->isActiveAndEnabled()) {
            out.push_back(h);
        }
    }
    return out;
}

/// The object itself or its nearest ancestor with a handler of this kind, or null.
template <class Handler> GameObject* handlerObject(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (!handlersOn<Handler>(t->gameObject()).empty()) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

template <class Handler, class Call> void send(GameObject* object, Call call) {
    if (!object) {
        return;
    }
    for (Handler* h : handlersOn<Handler>(*object)) {
        call(*h);
    }
}

} // namespace

Graphic* EventSystem::raycast(Vec2 screen) const {
    std::vector<Canvas*> canvases = Canvas::enabled(world_);
    // The canvas drawn last is on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() != b->sortingOrder() ? a->sortingOrder() > b->sortingOrder()
                                                      : a->serial() > b->serial();
    });
    for (Canvas* canvas : canvases) {
        // The walk visits in drawing order and cannot stop early, so each hit overwrites the one
        // before and the last one standing is the topmost.
        Graphic* top = nullptr;
        walkCanvas(*canvas, [&](Graphic& graphic, const Affine2& toScreen, Rect rect, const Rect* clip) {
            // An element scaled to nothing is not there to be touched (its inverse map is degenerate).
            if (!graphic.raycastTarget || (clip && !clip->contains(screen)) ||
                std::fabs(toScreen.determinant()) < 1e-12f) {
                return;
            }
            if (rect.contains(toScreen.inverse().apply(screen))) {
                top = &graphic; // later graphics draw over earlier ones
            }
        });
        // A hit on a higher canvas hides the lower ones; a canvas without a hit lets the pointer
        // through to the next.
        if (top) {
            return top;
        }
    }
    return nullptr;
}

void EventSystem::pointerDown(Vec2 screen) {
    // A second press while one is held first finishes the old one at the new position, so its up
    // and end-of-drag calls are not lost.
    if (held_) {
        pointerUp(screen);
    }
    held_ = true;
    data_ = PointerEventData{.position = screen, .pressPosition = screen};
    Graphic* hit = raycast(screen);
    GameObject* over = hit ? &hit->gameObject() : nullptr;
    GameObject* press = handlerObject<PointerDownHandler>(over);
    data_.pointerPress = press;
    send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(data_); });
    // Without a down handler, the element that would take the click holds the press.
    press_ = Ref<GameObject>(press ? press : handlerObject<PointerClickHandler>(over));
    // Looked up separately from the press: a button inside a scroll view can hold the press while
    // the scroll view waits for the drag.
    drag_ = Ref<GameObject>(handlerObject<DragHandler>(over));
}

void EventSystem::pointerMove(Vec2 screen) {
    data_.delta = screen - data_.position;
    data_.position = screen;
    if (!held_) {
        return;
    }
    GameObject* drag = drag_.get();
    if (!drag) {
        return;
    }
    // The distance counts from the press point, not from the last event. With a threshold of 10,
    // two moves of 6 pixels the same way begin the drag on the second, at 12. That event then also
    // reaches onDrag, with a delta of 6.
    if (!data_.dragging && (screen - data_.pressPosition).length() >= dragThreshold) {
        data_.dragging = true;
        send<DragHandler>(drag, [&](DragHandler& h) { h.onBeginDrag(data_); });
        GameObject* press = press_.get();
        if (press && press != drag) {
            // The drag takes over: the pressed element is released without a click.
            send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(data_); });
            press_.reset();
        }
    }
    if (data_.dragging) {
        send<DragHandler>(drag_.get(), [&](DragHandler& h) { h.onDrag(data_); });
    }
}

void EventSystem::pointerUp(Vec2 screen) {
    if (!held_) {
        return;
    }
    // Must run while held_ is still set, or the move would be ignored. This last stretch can
    // itself start a drag and so take the press away from its element.
    if (screen != data_.position) {
        pointerMove(screen);
    }
    held_ = false;
    GameObject* press = press_.get();
    send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(data_); });
    Graphic* hit = raycast(screen);
    // The search climbs from the graphic under the pointer, so releasing over a button's label
    // still counts as releasing on the button.
    GameObject* clickTarget = handlerObject<PointerClickHandler>(hit ? &hit->gameObject() : nullptr);
    if (press && clickTarget == press) {
        send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(data_); });
    }
    // The end of the drag comes after up and click, and handlers still see `dragging` as true
    // until it is over.
    if (data_.dragging) {
        send<DragHandler>(drag_.get(), [&](DragHandler& h) { h.onEndDrag(data_); });
    }
    data_.dragging = false;
    press_.reset();
    drag_.reset();
}

} // namespace engine
