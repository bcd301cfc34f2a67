#pragma once

#include "engine/core/math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Placement of a scene object: local position, rotation about the screen axis (degrees) and scale,
/// relative to its parent, and the ordered list of its children. World values are derived when asked
/// for and kept until this transform, an ancestor or the parent changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    /// Local rotation about the screen axis, in degrees.
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        moved();
    }
    /// Local Euler angles (0, 0, rotation); only the screen axis turns in this engine.
    Vec3 localEulerAngles() const { return {0, 0, wrapDegrees(localRotation_)}; }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(e.z); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    Vec3 position() const { return world().position; }
    void setPosition(Vec3 world);
    /// World rotation about the screen axis in degrees (not wrapped).
    float rotation() const { return world().rotation; }
    void setRotation(float worldDegrees);
    /// World Euler angles, z wrapped into [0, 360).
    Vec3 eulerAngles() const { return {0, 0, wrapDegrees(rotation())}; }
    void setEulerAngles(Vec3 e) { setRotation(e.z); }
    /// Product of the scales up the hierarchy.
    Vec3 lossyScale() const { return world().scale; }

    /// Changes whenever the world placement may have changed (a local value of this transform or an
    /// ancestor, or the parent); equal values mean the world placement is the same as then.
    std::uint64_t worldVersion() const { return worldVersion_; }

    /// Unit vectors of the local axes in world space.
    Vec3 up() const { return rotateZ({0, 1, 0}, rotation()); }
    Vec3 right() const { return rotateZ({1, 0, 0}, rotation()); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    /// Maps a point from this transform's local space to world space and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    /// Re-parents this transform (null: the scene root). With `keepWorld` the world placement is kept,
    /// otherwise the local values stay and the world placement follows the new parent.
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& getChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    /// The first object below this one (depth first, in child order) named `name`, or null.
    GameObject* findDescendant(std::string_view name) const;
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    /// The topmost ancestor (this transform when it has no parent).
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    void detachFromParent();

    /// World placement, derived from the parent's and the local values.
    struct Placement {
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };
    const Placement& world() const {
        if (stale_) {
            refresh();
        }
        return world_;
    }
    void refresh() const;
    /// A local value or the parent changed: this world placement and those below it are stale.
    void moved();
    void invalidateBelow();

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A stale transform has only stale descendants, so marking stops at the first stale one.
    mutable Placement world_;
    mutable bool stale_ = true;
    std::uint64_t worldVersion_ = 0;
};

std::shared_ptr<Transform> sharedOf(Transform& transform);

} // namespace engine
