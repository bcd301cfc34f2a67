#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace engine {
class GameObject;
} // namespace engine

class GameCanvasControl;

/// Keeps the opening view clear: while the home screen stands over the waiting level, a location
/// marker that its buttons, the top band or the settings button would lie over is hidden; once the home
/// screen has gone, the run shows it again.
class OpeningMarkers : public engine::Component {
public:
    /// The display with the top band.
    engine::Ref<GameCanvasControl> GCC;

    void lateUpdate() override;

private:
    /// The markers this has hidden.
    std::vector<engine::Ref<engine::GameObject>> hidden_;
    bool homeSeen_ = false, done_ = false;
};
