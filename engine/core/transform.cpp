/*
 * Places objects in a hierarchy and works out world values lazily. A change marks the transform
 * and those below it stale; the next read refreshes it from its parent, which refreshes itself
 * first if needed. The world setters convert to local values and go through the local setters, so
 * they share the same invalidation.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Transform::refresh() const {
    if (parent_) {
        const Placement& p = parent_->world();
        // Scale, then rotation, then offset: under a parent at (10, 0), turned 90 degrees with
        // scale 2, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
        world_.position = p.position + rotateZ(scaled(p.scale, localPosition_), p.rotation);
        world_.rotation = p.rotation + localRotation_;
        world_.scale = scaled(p.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::moved() {
    // The version rises even when already stale, but the descendants are then stale too and need
    // no visit.
    ++worldVersion_;
    if (!stale_) {
        stale_ = true;
        for (Transform* child : children_) {
            child->invalidateBelow();
        }
    }
}

void Transform::invalidateBelow() {
    if (stale_) {
        return;
    }
    stale_ = true;
    ++worldVersion_;
    for (Transform* child : children_) {
        child->invalidateBelow();
    }
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotateZ(scaled(lossyScale(), local), rotation());
}

// Undoes transformPoint in reverse order: offset, rotation, scale. An axis with almost no scale
// cannot be inverted and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotateZ(world - position(), -rotation());
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::detachFromParent() {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    moved();
}

GameObject* Transform::findDescendant(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject().name() == name) {
            return &child->gameObject();
        }
        if (GameObject* found = child->findDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    // Parenting to itself or to a descendant would form a loop, and the walks up the parents would
    // not end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) {
        return;
    }
    bool wasActive = owner_.activeInHierarchy();
    // World values are read before the link changes, since afterwards they derive from the new
    // parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    moved();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
        // World scale 2 under a parent of scale 4 gives local scale 0.5.
        setLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    owner_.onHierarchyChanged(wasActive);
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!parent_) {
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the list without this transform: moving a to 2 in a, b, c gives b, c, a.
    // Larger values append.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts here, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Transform> sharedOf(Transform& transform) {
    // Shares ownership with the game object while pointing at the transform, so weak handles to it
    // expire together with the object.
    return {sharedOf(transform.gameObject()), &transform};
}

} // namespace engine
