#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

/// The game scene's composition root. So far only the VIP gift panel that the device support's gift
/// check shows.
class GameManager : public engine::Component {
public:
    /// The game scene's manager.
    static inline GameManager* Instance = nullptr;

    /// The gift panel of the scene.
    engine::Ref<engine::GameObject> VIPGiftPanel;

    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }

    /// Shows the gift panel.
    void ActivateVIPGiftPanel() {
        if (auto* panel = VIPGiftPanel.get()) {
            panel->setActive(true);
        }
    }
};
