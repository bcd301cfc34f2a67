#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

#include <vector>

namespace engine {
class GameObject;
}

class ButtonControl;
class GarageControl;
class SelectedCarPanelControl;

/// One garage page of car buttons of a single category: builds and redraws them from the store,
/// selects and unlocks cars, and runs the random unlock draw.
class SubGarageControl : public engine::Component {
public:
    /// Car ids of the page: IndexMin up to IndexMax - 1; button i shows id IndexMin + i.
    int IndexMin = 0, IndexMax = 0;
    /// The page's buttons in id order.
    std::vector<engine::Ref<ButtonControl>> CarButtons;
    /// The page's category; exactly one is set (Legendary is the VIP page).
    bool Normal = false, Video = false, Legendary = false;
    /// Per button: car picture and its shadow (not used on the VIP page).
    std::vector<engine::Sprite> CarSprites, CarShadowSprites;
    /// Button indices of the page's normal cars that are not owned.
    std::vector<int> LockedCar;
    /// Handed down by the garage.
    engine::Ref<GarageControl> Garage;
    engine::Ref<SelectedCarPanelControl> SCPC;
    engine::Ref<engine::GameObject> VIPPanel;

    /// Builds the page from the store (once, by the garage).
    void RepresentButtonForFirstTime();
    /// Redraws every button from the store.
    void RepresentAllButtons();
    /// The player pressed the button of car `CarId`; `instaCar` for the social-page car.
    void UnlockCar(int CarId, bool instaCar);
    /// After a video reward: waits 2 s, then hands the reward to the garage.
    engine::Routine StartOnReceivedCarReward(int CarId);
    /// Starts the random unlock draw.
    void UnlockRandomCar();
    /// The random unlock draw: flashes random locked buttons, then owns and selects one for 1000 cash.
    engine::Routine SelectedCarAnimation();

private:
    ButtonControl* button(int index) const;
    void redrawGarage();
};
