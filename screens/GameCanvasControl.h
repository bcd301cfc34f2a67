#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

#include <string>
#include <vector>

/// The in-game display of the running level. So far only what the device support reaches: the
/// praise texts and the pick-up pop-up.
class GameCanvasControl : public engine::Component {
public:
    /// The display of the running level.
    static inline GameCanvasControl* Instance = nullptr;

    /// Drop-off praise texts.
    std::vector<std::string> InspirationTexts;
    /// The pop-up in which the next passenger calls for a ride.
    engine::Ref<engine::GameObject> PickUpPanel;

    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};
