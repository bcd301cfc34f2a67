#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/render/geometry.h"
#include "engine/render/sprite.h"
#include "platform/AdaptedHud.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class GameOverPanelControl;
class ProgresBarControl;
class SettingsPanelControl;
class TaxiState;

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

/// The in-game display: the city intro before the first touch, then the progress bar, the passenger's
/// call pop-up and the cash counter; it gates the taxi's touches and opens the level-end panel.
class GameCanvasControl : public AdaptedHud {
public:
    /// The city enumeration, also reachable as GameCanvasControl::CityName.
    using CityName = ::CityName;

    /// The display of the scene, set when it is created.
    static inline engine::SingleInstance<GameCanvasControl> Instance;

    /// The taxi.
    engine::Ref<TaxiState> Car;
    /// Sprite numbers of the emoji shown after each drop-off.
    std::vector<std::int32_t> inspireEmoji{0, 2, 3, 4, 7, 12, 14};
    /// The calling passenger's portrait in the pop-up.
    engine::Ref<engine::Image> PikUpManImage;
    /// The pop-up's message.
    engine::Ref<engine::Text> PickUpText;
    /// Portrait per passenger number, filled by the passenger spawner.
    std::vector<engine::Sprite> PickUpManSprite = std::vector<engine::Sprite>(5);
    /// Pop-up message per passenger number.
    std::vector<std::string> pickUpStrings = std::vector<std::string>(5);
    /// Current and next level numbers at the progress bar's ends.
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> nexLevelText;
    /// Template setting; nothing reads it.
    bool SpwanDitermine = false;
    /// The city intro panel (badge).
    engine::Ref<engine::Image> CityNameImage;
    /// The city's name, the level line and the next-city hint on the intro panel.
    engine::Ref<engine::Text> CityNameText;
    engine::Ref<engine::Text> CurrentLevelText;
    engine::Ref<engine::Text> CompletionText;
    /// Badge per city index.
    std::vector<engine::Sprite> cityNameSprites = std::vector<engine::Sprite>(10);
    /// Colour of the name and level texts per city index.
    std::vector<engine::Color> cityNameColor = std::vector<engine::Color>(10);
    /// Touches are passed to the taxi.
    bool permitTouching = false;
    /// The level-end panel.
    engine::Ref<GameOverPanelControl> GOPC;
    /// The progress bar.
    engine::Ref<ProgresBarControl> PBC;
    /// The cash counter: the saved cash as a plain integer.
    engine::Ref<engine::Text> CashAmountText;
    /// The garage screen.
    engine::Ref<engine::GameObject> Garage;
    /// The settings panel.
    engine::Ref<SettingsPanelControl> SPC;
    /// The current city.
    CityName City = CityName::NewYorkCity;
    /// City of the level (0 to 9), set by the road builder.
    std::int32_t cityInfoIndex = 0;
    /// City names per index.
    std::vector<std::string> cityName = std::vector<std::string>(10);
    /// Name of each city's final landmark; entry 10 is city 0's alternative landmark.
    std::vector<std::string> lastLocation = std::vector<std::string>(11);
    /// The city name on the name banner, and the banner.
    engine::Ref<engine::Text> CityNameTextUI;
    engine::Ref<engine::Image> cityNameBG;
    /// Full-screen overlay for fades.
    engine::Ref<engine::Image> OverlayImage;
    /// Banner colour per city index.
    std::vector<engine::Color> cityNameBGColor = std::vector<engine::Color>(10);
    /// Cash earned since the level started.
    std::int32_t CashCollectedInThisRun = 0;
    /// The start marking (an object with a sprite) shown when the run begins.
    engine::Ref<engine::GameObject> StartText;
    /// The top bar of the canvas.
    engine::Ref<engine::RectTransform> TopPanel;
    /// The top bar has been adjusted for a long screen.
    bool longDeviceSet = false;

    /// Fills the praise texts from the word table.
    GameCanvasControl();
    /// Registers `Instance`.
    void awake() override;
    /// Adjusts the top bar on a long screen and shows the home screen.
    void onEnable() override;
    void onDestroy() override;
    /// Forbids touching while paused, permits it again on resume.
    void onApplicationPause(bool paused) override;
    /// Keeps the cash counter on the saved cash, whoever changed it (a fare, the garage, a reward).
    void update() override { showStoredCash(); }

    /// Prepares the display for the level once the passengers are placed.
    void ActivateGameCanvas();
    /// Writes the next-city hint for the saved level.
    void setCompletionText();
    /// The next-city hint for level `level` (English fallback texts where no lookup is made).
    static std::string completionTextFor(std::int32_t level);
    /// Ends the intro on the level's first touch and starts the progress bar.
    void HideCityPanel();
    /// Pops up the next passenger's call after `delay` seconds.
    void showPickUpPanel(float delay);
    /// Hides the call pop-up after `delay` seconds.
    void HidePickUpPanel(float delay);
    /// Opens the level-end panel (crash or finish).
    void CarDieOrFinishActivity();
    /// Press and release of the screen's touch area; passed to the taxi only while permitted.
    void TouchDetected();
    void NotTouching();
    /// Adds earned cash to the run's total and to the stored "Cash".
    void updateCashAmount(std::int32_t cash);
    /// The garage button.
    void OnGarageButtonpressed();
    /// Shuffles `inspireEmoji` / `pickUpStrings` in place.
    void ReshuffleInspireEmoji();
    void ReshuffleInspireText();
    /// Font size of the call pop-up for a message (70 below 19 characters, else 60).
    static float pickUpFontSize(const std::string& message);
    /// Where marks over the game (pause, sound off) cover no button and no road: under the cash in the
    /// top band's corner, in screen pixels; empty without a top band.
    engine::Rect keyMarkSpot() const;

private:
    void showStoredCash();
    /// Slides the home screen away and fades the intro's badge and lines, once per level.
    void fadeIntro();
    bool introFaded = false;
};
