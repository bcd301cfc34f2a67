#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

class GameOverPanelControl;
class ProgresBarControl;
class TargetWalker;

/// The ten cities, in the order of the city index.
enum class CityName : std::int32_t {
    NewYorkCity,
    London,
    Egypt,
    Italy,
    Paris,
    Sydney,
    Moscow,
    India,
    SanFrancisco,
    Brazil,
};

/// The in-game display of the running level. So far what the level build and the device support
/// reach.
class GameCanvasControl : public engine::Component {
public:
    /// The display of the running level.
    static inline GameCanvasControl* Instance = nullptr;

    /// Drop-off praise texts.
    std::vector<std::string> InspirationTexts;
    /// The pop-up in which the next passenger calls for a ride.
    engine::Ref<engine::GameObject> PickUpPanel;
    /// City of the level, set by the road builder.
    std::int32_t cityInfoIndex = 0;
    /// The current city, taken from `cityInfoIndex` when the display is activated.
    CityName City = CityName::NewYorkCity;
    /// Name of each city's final landmark; entry 10 is city 0's alternative landmark.
    std::vector<std::string> lastLocation = std::vector<std::string>(11);
    /// Portrait per passenger number, filled by the passenger spawner.
    std::vector<engine::Sprite> PickUpManSprite = std::vector<engine::Sprite>(5);
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Touches reach the taxi.
    bool permitTouching = false;

    /// Sprite numbers of the emoji shown after each drop-off.
    std::vector<std::int32_t> inspireEmoji{0, 2, 3, 4, 7, 12, 14};
    /// The level-end panel.
    engine::Ref<GameOverPanelControl> GOPC;
    /// The progress bar.
    engine::Ref<ProgresBarControl> PBC;
    /// Cash earned since the level started.
    std::int32_t CashCollectedInThisRun = 0;

    void awake() override { Instance = this; }
    void onDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }

    /// Prepares the display for the level once the passengers are placed.
    void ActivateGameCanvas();
    /// Ends the intro on the level's first touch.
    void HideCityPanel();
    /// Pops up the next passenger's call after `delay` seconds.
    void showPickUpPanel(float delay);
    /// Hides the call pop-up after `delay` seconds.
    void HidePickUpPanel(float delay);
    /// Opens the level-end panel (crash or finish).
    void CarDieOrFinishActivity();
    /// Adds earned cash to the run's total and to the stored "Cash".
    void updateCashAmount(std::int32_t cash);
};
