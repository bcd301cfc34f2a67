#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/geometry.h"
#include "shared/RoadAhead.h"

#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

class GameCanvasControl;

/// Keeps the display's parts off the road the taxi is about to drive: each frame, a kept part fades
/// while the road the taxi reaches within `AheadSeconds` at full speed runs under it, or just beyond
/// the screen's edge where the part stands at it (so that it has faded before that road comes into
/// view), and comes back when that road has left it.
class RoadAheadClearance : public engine::Component {
public:
    /// The display whose taxi is followed.
    engine::Ref<GameCanvasControl> GCC;
    /// The parts kept off the road: the top band's and the call pop-up.
    std::vector<engine::Ref<engine::RectTransform>> Kept;
    /// How far ahead the road is kept clear, in seconds at the taxi's full speed.
    float AheadSeconds = 2;
    /// Half the width of the road kept clear, and the clearance around each part, in world units.
    float RoadHalfWidth = 1.5f, Margin = 0.4f;
    /// How far past the screen's edge a part at that edge looks for the road, in world units.
    float Reach = 0.5f;
    /// How much of a part shows while the road runs under it, and how long it takes to come back.
    float FadedAlpha = 0.2f, FadeSeconds = 0.25f;

    void lateUpdate() override;
    /// How much of part `i` of `Kept` shows now (1 when it is not faded).
    float Shown(std::size_t i) const { return i < shown_.size() ? shown_[i] : 1; }

private:
    RoadAhead road_;
    std::vector<engine::Vec2> roadPoints_; // the frame's road on screen, its storage kept
    std::vector<float> shown_;
};
