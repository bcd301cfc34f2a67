#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A scene object: name, tag, layer, active flag, transform and components. Owned by its World;
/// use Ref<GameObject> wherever a reference may outlive it.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer index, 0 being the default layer.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are active.
    bool activeInHierarchy() const;
    /// Activates or deactivates the object; components of the subtree get their moments.
    void setActive(bool active);
    /// True once destruction was requested; the object is then inactive and goes at the end of the frame.
    bool destroyed() const { return destroyed_; }

    /// Adds a component built from `args`. On an active object outside a template build it is
    /// awoken and enabled at once.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), overriddenMoments<T>());
        return ref;
    }

    /// The first component of type T on this object, or null.
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }

    /// The first T on this object or its descendants (depth first, in child order).
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    /// Every T on this object and its descendants, depth first in child order.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;

    template <class T> void collect(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().collect<T>(out, includeInactive);
        }
    }

    void attach(const std::shared_ptr<Component>& component, std::uint8_t moments);
    /// Delivers activation moments after the effective active state of the subtree may have changed.
    void onHierarchyChanged(bool wasActiveInHierarchy);
    void propagateActivation(bool nowActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false; // survives scene loads
    bool gone_ = false;       // destroyed for good; released at the end of the flush
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
};

std::shared_ptr<GameObject> sharedOf(GameObject& object);

} // namespace engine
