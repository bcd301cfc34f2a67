#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// A named builder of an object hierarchy with its components and field values. Instantiating it
/// (World::instantiate) gives a fresh copy each time. Templates are static content: components may
/// keep plain pointers to them.
struct Template {
    std::string name;
    /// Fills the freshly created root: adds components, sets fields, creates children.
    std::function<void(GameObject& root)> build;
};

} // namespace engine
