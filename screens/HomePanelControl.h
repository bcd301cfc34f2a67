#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

#include <vector>

namespace engine {
class Image;
}

/// The home screen over the waiting level: a column of buttons sliding in from the left, a pulsing
/// hint to tap the screen and the notification mark.
class HomePanelControl : public engine::Component {
public:
    /// The home screen of the scene, set when it is created.
    static inline engine::SingleInstance<HomePanelControl> Instance;

    /// The home buttons, top to bottom; a button's first child holds its icon images.
    std::vector<engine::Ref<engine::Image>> LeftSideButtons;
    /// The notification mark.
    engine::Ref<engine::GameObject> IndicatorPanel;
    /// The hint to tap the screen.
    engine::Ref<engine::Image> taptext;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    /// Slides the home screen in.
    void EnableHomePanel();
    /// Slides it out and deactivates it half a second later.
    void DiableHomePanel();
    /// Deactivates the home panel object.
    void DisableHomeScreen();
    /// Refreshes the notification mark.
    void CheckForButtonState();
    /// True when the sixteen counted normal cars (indices 2 to 17) are all unlocked.
    static bool getNumberOfUnlockedCar();
    /// Button handlers.
    void OnVIPButtonPressed();
    void OnLeaderBoardButtonPressed();
    void onNoAdsButtonPressed();
};
