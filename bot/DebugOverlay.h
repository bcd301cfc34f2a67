#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <array>
#include <cstddef>
#include <string>

namespace engine {
class DebugDraw;
}

class GenerateRoad;
class TargetWalker;

/// The developer's view of a running level, drawn over the game while shown: every collider (solid
/// and trigger in their own colours, triggers labelled with their tag), the road pieces' sampled paths
/// and their nodes, each crossing labelled with its traffic segment (green while it spawns, grey when
/// not), the taxi's speed and flags, and the frame time. It belongs on a front-end object that outlives
/// scene loads, and finds the level through `GameManager::Instance`.
class DebugOverlay : public engine::Component {
public:
    /// Adds the drawing layer to this object.
    void awake() override;
    /// Measures the real time between frames.
    void update() override;

    /// Shows or hides the overlay; hidden, it draws nothing.
    void setVisible(bool visible);
    bool visible() const { return visible_; }
    /// Redraws the overlay from the scene as it stands now (nothing while hidden). The front end calls
    /// it just before it draws a frame.
    void refresh();

    /// Real seconds of the last frame, and the mean and the longest of the last second's frames.
    float frameSeconds() const { return frameSeconds_; }
    float meanFrameSeconds() const;
    float longestFrameSeconds() const;
    /// The layer the overlay fills.
    engine::DebugDraw* layer() const { return draw_.get(); }

private:
    void drawRoad(const GenerateRoad& road, float scale);
    void drawSegments(const GenerateRoad& road, float scale);
    void drawPanel(const GenerateRoad* road, const TargetWalker* taxi, float scale);

    engine::Ref<engine::DebugDraw> draw_;
    bool visible_ = false;
    double lastRealtime_ = -1;
    float frameSeconds_ = 0;
    std::array<float, 60> recent_{};
    std::size_t recentCount_ = 0;
    std::size_t recentNext_ = 0;
};
