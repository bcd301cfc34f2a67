#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace engine {

class Renderer;

/// A component that draws: it joins the World's Renderer (when one is installed) while active and
/// enabled. Renderables draw by sorting order, then in creation order; overlay ones after all others.
class Renderable : public Component {
public:
    Renderable();

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Creation number: the tie-breaker of equal sorting orders.
    std::uint64_t serial() const { return serial_; }
    /// True for screen overlays (canvases), drawn after every world renderable.
    virtual bool overlay() const { return false; }

    /// Draws this renderable's current state.
    virtual void render(Renderer& renderer) = 0;

    void onEnable() override;
    void onDisable() override;

private:
    int sortingOrder_ = 0;
    std::uint64_t serial_;
};

} // namespace engine
