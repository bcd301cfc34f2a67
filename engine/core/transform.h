#pragma once

#include "engine/core/math.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

/// Placement of a scene object: local position, rotation about the screen axis (degrees) and scale,
/// relative to its parent, and the ordered list of its children. World values are derived on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform places.
    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    /// Local rotation about the screen axis, in degrees.
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    /// Local Euler angles (0, 0, rotation); only the screen axis turns in this engine.
    Vec3 localEulerAngles() const { return {0, 0, wrapDegrees(localRotation_)}; }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = e.z; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    /// World rotation about the screen axis in degrees (not wrapped).
    float rotation() const;
    void setRotation(float worldDegrees);
    /// World Euler angles, z wrapped into [0, 360).
    Vec3 eulerAngles() const { return {0, 0, wrapDegrees(rotation())}; }
    void setEulerAngles(Vec3 e) { setRotation(e.z); }
    /// Product of the scales up the hierarchy.
    Vec3 lossyScale() const;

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
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    /// The topmost ancestor (this transform when it has no parent).
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    void detachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

std::shared_ptr<Transform> sharedOf(Transform& transform);

} // namespace engine
