#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "engine/core/template.h"

#include <cstdint>
#include <functional>

namespace engine {
class AudioSource;
class Image;
class Text;
} // namespace engine

class GameCanvasControl;
class TaxiState;

/// The level-end panel: after the finish the earnings with the double reward, after a crash the
/// second-chance offer with its countdown ring, otherwise the restart view. Activating the object
/// opens it; deactivating it resets it.
class GameOverPanelControl : public engine::Component {
public:
    /// The panel of the scene, set when it is created.
    static inline engine::SingleInstance<GameOverPanelControl> Instance;
    /// Seconds before the view opens after a completed level and after a crash.
    static constexpr float kCompleteDelay = 1.6f;
    static constexpr float kCrashDelay = 1.25f;

    /// The HUD and the taxi (set when the HUD is activated).
    engine::Ref<GameCanvasControl> GCC;
    engine::Ref<TaxiState> Car;
    /// The second-chance offer.
    engine::Ref<engine::GameObject> SecondChancePanel;
    /// The decline button; its first child has the text.
    engine::Ref<engine::GameObject> NoThanksButton;
    /// The final button that continues or restarts; its first child has the text.
    engine::Ref<engine::GameObject> LevelCompleteButton;
    /// The countdown ring, drawn by fill amount.
    engine::Ref<engine::Image> FillCircle;
    /// Seconds elapsed in the countdown and its length.
    float SeceondChanceCounter = 0;
    float SecondChanceMaxTime = 5;
    /// The countdown runs.
    bool activateTimer = false;
    /// The offer has been shown in this level.
    bool secondChanceTaken = false;
    /// The completed-level line.
    engine::Ref<engine::Text> CompleteLevelText;
    /// The counting cash amount (its object has a CashAnimation).
    engine::Ref<engine::Text> CashEarnedText;
    /// The earnings box of a completed level.
    engine::Ref<engine::Image> TipsEarnedPanel;
    /// The double-reward button (with a Button); first child its text, second child an image.
    engine::Ref<engine::Image> DoubleEarningButton;
    /// Burst shown when the double reward is paid.
    const engine::Template* MoneyParticle = nullptr;
    /// Floating "+$" amount (an object with a world text).
    const engine::Template* MoneyText = nullptr;
    /// The cash lines of the panel.
    engine::Ref<engine::GameObject> CashTextPanel;
    /// Cash earned, on the restart view, and its caption.
    engine::Ref<engine::Text> RestartCollectedText;
    engine::Ref<engine::Text> RestratEarnedText;
    /// The double reward has been paid.
    bool Money2XCollected = false;
    /// Sound that plays while the countdown runs.
    engine::Ref<engine::AudioSource> ASContinue;

    /// Whether the device can reach the network (replaceable for tests).
    static inline std::function<bool()> networkReachable;

    void awake() override;
    void onDestroy() override;
    /// The opening sequence.
    void onEnable() override;
    /// Button states and the countdown.
    void update() override;
    void onDisable() override { ResetPanel(); }

    /// Returns every element to its hidden state.
    void ResetPanel();
    /// The four buttons.
    void OnNoThanksButtonPressed();
    void OnSecondChanceButtonPressed();
    void OnCollect2XbuttonPressed();
    void OnLevelCOmpleteButtonPressed();
    /// Success actions of the rewarded videos.
    void Give2XMoney();
    void OnSecondChance();
    /// Shows the final button: the completed view (true) or the restart view (false).
    void OpenLevelCompleteButton(bool levelComplete);

private:
    engine::Routine StartGive2XMoney();
    engine::Routine StartOnSecondChance();
    void openView();
    void closeOffer();
    /// Pays the double reward once; false when it was paid before (or there is no HUD).
    bool payDoubleReward();

    /// The double-reward video was watched and its payment waits.
    bool doubleRewardOwed_ = false;
    /// The second-chance video was watched: the run goes on after the wait.
    bool secondChanceEarned_ = false;
};
