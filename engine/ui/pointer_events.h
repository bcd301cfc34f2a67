#pragma once

#include "engine/render/geometry.h"

namespace engine {

class GameObject;

/// One pointer event: positions in screen pixels (origin top left, y down).
struct PointerEventData {
    Vec2 position;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// Movement since the previous event.
    Vec2 delta;
    /// True between the begin and the end of a drag.
    bool dragging = false;
    /// The object that received the pointer down, if any.
    GameObject* pointerPress = nullptr;
};

// Interfaces a component implements to receive pointer events. An event goes to the topmost canvas
// element under the pointer that takes input, and from there up its ancestors to the first object
// with a component that handles it; every such component of that object receives it.

/// Receives the pointer going down on the element.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& event) = 0;
};

/// Receives the release of a pointer that went down on the element (wherever it is released).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& event) = 0;
};

/// Receives a press and release on the same element without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& event) = 0;
};

/// Receives a drag that started on the element: begin, each move, end.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& /*event*/) {}
    virtual void onDrag(const PointerEventData& event) = 0;
    virtual void onEndDrag(const PointerEventData& /*event*/) {}
};

} // namespace engine
