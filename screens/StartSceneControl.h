#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

/// The start-up scene's only behaviour: hands over to the game scene at once.
class StartSceneControl : public engine::Component {
public:
    /// Build index of the game scene.
    static constexpr int kGameScene = 1;

    /// Nothing reads it.
    bool isTabletDevice = false;
    /// Splash images per screen shape; hidden at once.
    engine::Ref<engine::Image> splash_iPhoneX;
    engine::Ref<engine::Image> splash_iPhone;
    engine::Ref<engine::Image> splash_iPad;

    void awake() override;
};
