#pragma once

#include "engine/core/component.h"

#include <cstdint>

namespace engine {

class Renderer;

/// A component that draws: it joins the World's Renderer (when one is installed) while active and
/// enabled. Renderables draw by sorting order, then in creation order; overlay ones after all others,
/// among themselves by sorting order too.
class Renderable : public Component {
public:
    Renderable();

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Creation number: the tie-breaker of equal sorting orders.
    std::uint64_t serial() const { return serial_; }
    /// True for screen overlays (canvases) and world renderables put over the canvases: drawn after
    /// every other world renderable.
    virtual bool overlay() const { return overCanvases_; }
    /// Draws this world renderable in the canvases' pass, over every canvas of a lower sorting order
    /// (the effects of a panel, which would be hidden under it otherwise).
    void setOverCanvases(bool over) { overCanvases_ = over; }

    /// Draws this renderable's current state.
    virtual void render(Renderer& renderer) = 0;

    void onEnable() override;
    void onDisable() override;

private:
    int sortingOrder_ = 0;
    bool overCanvases_ = false;
    std::uint64_t serial_;
};

} // namespace engine
